/*
 * Passes store and sharing requests to static Java methods and keeps no state between calls.
 * Optional texts are handed on as they are, without a check here for a missing one.
 */
#include "kestrel/android/PromotionToolBridge.h"

#include "java/JavaClass.h"

namespace Quillon::Kestrel::Android {

using platform::java::JavaClass;

void PromotionToolBridge::OpenStoreAppPage(bool rating) {
    JavaClass(ClassName).CallStatic<void>("openStoreAppPage", "(Z)V", rating);
}

void PromotionToolBridge::OpenStoreDeveloperPage(const std::optional<std::string>& address) {
    JavaClass(ClassName).CallStatic<void>("openStoreDeveloperPage", "(Ljava/lang/String;)V", address);
}

void PromotionToolBridge::ShareImage(const std::string& subject, const std::string& message,
                                     const std::optional<std::string>& imagePath) {
    // Three equal string types: the signature cannot catch a swapped order of subject, message and
    // path.
    JavaClass(ClassName).CallStatic<void>("shareImage",
                                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                          subject, message, imagePath);
}

}  // namespace Quillon::Kestrel::Android
