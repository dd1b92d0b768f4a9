/*
 * Fills a bundle through JavaObject calls, so the C++ type of each value must match its signature
 * string, which Invoke checks at run time.
 */
#include "java/AndroidBundle.h"

#include "java/JavaClass.h"

namespace platform::java {

AndroidBundle::AndroidBundle() : bundle_(JavaClass(ClassName).New("()V")) {}

void AndroidBundle::PutLong(const std::string& key, int64_t value) {
    bundle_.Call<void>("putLong", "(Ljava/lang/String;J)V", key, value);
}

void AndroidBundle::PutDouble(const std::string& key, double value) {
    bundle_.Call<void>("putDouble", "(Ljava/lang/String;D)V", key, value);
}

void AndroidBundle::PutString(const std::string& key, const std::optional<std::string>& value) {
    // An empty optional becomes a null reference of kind 'L', which still fits the String
    // parameter.
    bundle_.Call<void>("putString", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

}  // namespace platform::java
