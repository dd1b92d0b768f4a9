/*
 * Forwards analytics events and remote-configuration reads to one Java object fetched at
 * construction. Each call names its Java method with a JNI descriptor, and the C++ result type
 * must agree with the descriptor's last letter or class.
 */
#include "kestrel/android/FirebaseToolBridge.h"

#include <optional>

#include "engine/io/Log.h"
#include "java/JavaClass.h"
#include "kestrel/android/Bundle.h"

namespace Quillon::Kestrel::Android {

FirebaseToolBridge::FirebaseToolBridge()
    : firebaseTool_(platform::java::JavaClass(ClassName).CallStatic<platform::java::JavaObject>(
          "getInstance", "()Lcom/quillon/kestrel/FirebaseTool;")) {}

// Decided when this file is compiled: a build with NDEBUG defined counts as a release.
bool FirebaseToolBridge::DevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void FirebaseToolBridge::Initialize(const nlohmann::ordered_json& defaults) {
    // Stays empty for null and for values that are not objects, but only the latter are logged:
    // {"a":1} is passed as text, [1] gives a warning.
    std::optional<std::string> json;
    if (defaults.is_object()) {
        // Writes one line without indentation. Invalid UTF-8 is replaced, where the default
        // handler would throw.
        json = defaults.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } else if (!defaults.is_null()) {
        engine::Log::Warning(
            "FirebaseToolBridge: remote-configuration defaults are not a dictionary; none passed");
    }
    firebaseTool_.Call<void>("initialize", "(ZLjava/lang/String;)V", DevelopmentBuild(), json);
}

void FirebaseToolBridge::LogEvent(const std::string& name, const nlohmann::ordered_json& param) {
    const platform::java::AndroidBundle bundle = Bundle::FromDictionary(param);
    firebaseTool_.Call<void>("logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V", name, bundle.Object());
}

bool FirebaseToolBridge::GetRemoteConfigBool(const std::string& key) {
    return firebaseTool_.Call<bool>("getRemoteConfigBoolean", "(Ljava/lang/String;)Z", key);
}

int64_t FirebaseToolBridge::GetRemoteConfigLong(const std::string& key) {
    // J is Java's 64-bit long and matches int64_t; Z and D stand for boolean and double.
    return firebaseTool_.Call<int64_t>("getRemoteConfigLong", "(Ljava/lang/String;)J", key);
}

double FirebaseToolBridge::GetRemoteConfigDouble(const std::string& key) {
    return firebaseTool_.Call<double>("getRemoteConfigDouble", "(Ljava/lang/String;)D", key);
}

std::string FirebaseToolBridge::GetRemoteConfigString(const std::string& key) {
    return firebaseTool_.Call<std::string>("getRemoteConfigString", "(Ljava/lang/String;)Ljava/lang/String;",
                                           key);
}

}  // namespace Quillon::Kestrel::Android
