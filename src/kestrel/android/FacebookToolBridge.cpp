/*
 * Forwards analytics calls to one Java object, fetched at construction and kept for the bridge's
 * lifetime.
 */
#include "kestrel/android/FacebookToolBridge.h"

#include "java/JavaClass.h"
#include "kestrel/android/Bundle.h"

namespace Quillon::Kestrel::Android {

// JNI matches methods by name and exact descriptor, so a changed Java signature shows up at run
// time, not when this is built.
FacebookToolBridge::FacebookToolBridge()
    : facebookTool_(platform::java::JavaClass(ClassName).CallStatic<platform::java::JavaObject>(
          "getInstance", "()Lcom/quillon/kestrel/FacebookTool;")) {}

void FacebookToolBridge::Initialize() {
    facebookTool_.Call<void>("initialize", "()V");
}

void FacebookToolBridge::LogEvent(const std::string& name, const nlohmann::ordered_json& param) {
    const platform::java::AndroidBundle bundle = Bundle::FromDictionary(param);
    facebookTool_.Call<void>("logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V", name, bundle.Object());
}

}  // namespace Quillon::Kestrel::Android
