/*
 * Forwards game-service calls to one Java object over JNI, giving the method name and its
 * signature as text that the compiler cannot check against the Java side. The constructor fetches
 * that object and builds a listener proxy, and Initialize hands the proxy over. From then on
 * control also flows back: listener calls set a flag, and IsActive reads it. Save and Load return
 * nothing themselves, so they first see to the message bridge that carries their answers.
 */
#include "kestrel/android/GameCenterClient.h"

#include "engine/io/Log.h"
#include "java/AndroidActivity.h"
#include "java/JavaClass.h"
#include "java/NativeMessages.h"

namespace Quillon::Kestrel::Android {

using platform::java::JavaClass;
using platform::java::JavaObject;
using platform::java::LocalRef;

// The proxy's callback captures this, so the client must stay at one address; its atomic member
// already rules out copying and moving.
GameCenterClient::GameCenterClient()
    : gameCenter_(
          JavaClass(ClassName).CallStatic<JavaObject>("getInstance", "()Lcom/quillon/kestrel/GameCenter;")),
      listener_(ListenerName,
                [this](const platform::java::ProxyCall& call) { return OnListenerCall(call); }) {
    platform::java::NativeMessages::Install();
}

// Picks the action by the Java method's name. Only the two bridge calls change the flag, so after
// onConnect alone IsActive still gives false. An unknown name is logged and otherwise ignored, and
// every path returns an empty reference.
LocalRef GameCenterClient::OnListenerCall(const platform::java::ProxyCall& call) {
    if (call.method == "onConnect") {
        engine::Log::Info("GameCenterClient:onConnect");
    } else if (call.method == "onCreateBridge") {
        engine::Log::Info("GameCenterClient:onCreateBridge");
        bridgeActive_.store(true);
    } else if (call.method == "onDestroyBridge") {
        engine::Log::Info("GameCenterClient:onDestroyBridge");
        bridgeActive_.store(false);
    } else {
        engine::Log::Warning("GameCenterClient: unknown listener call " + call.method);
    }
    return LocalRef();
}

void GameCenterClient::Initialize(bool useSave) {
    const JavaObject activity = platform::java::AndroidActivity::Current();
    // The boolean answer is dropped here; IsActive changes only through the listener.
    gameCenter_.Call<bool>("initialize", "(Landroid/app/Activity;Lcom/quillon/kestrel/GameCenterListener;Z)Z",
                           activity, listener_.Object(), useSave);
}

void GameCenterClient::ShowAchievements() {
    gameCenter_.Call<void>("showAchievements", "()V");
}

void GameCenterClient::AchievementUnlock(const std::string& name) {
    gameCenter_.Call<void>("achievementUnlock", "(Ljava/lang/String;)V", name);
}

void GameCenterClient::AchievementIncrement(const std::string& name, int32_t numSteps, int32_t maximum) {
    gameCenter_.Call<void>("achievementIncrement", "(Ljava/lang/String;II)V", name, numSteps, maximum);
}

void GameCenterClient::AchievementSteps(const std::string& name, int32_t current, int32_t maximum) {
    gameCenter_.Call<void>("achievementSteps", "(Ljava/lang/String;II)V", name, current, maximum);
}

void GameCenterClient::ShowAllLeaderboards() {
    gameCenter_.Call<void>("showAllLeaderboards", "()V");
}

void GameCenterClient::ShowLeaderboard(const std::string& name) {
    gameCenter_.Call<void>("showLeaderboard", "(Ljava/lang/String;)V", name);
}

// J is Java's 64-bit long, so a score such as 3000000000, too large for an int, arrives whole.
void GameCenterClient::SubmitScore(const std::string& name, int64_t score) {
    gameCenter_.Call<void>("submitScore", "(Ljava/lang/String;J)V", name, score);
}

void GameCenterClient::Save(const std::string& callbackObject, const std::string& filename,
                            const std::string& data) {
    // The answer comes back as a message: the frames of the runtime now running deliver it.
    platform::java::NativeMessages::Install();
    gameCenter_.Call<void>("save", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                           callbackObject, filename, data);
}

void GameCenterClient::Load(const std::string& callbackObject, const std::string& filename) {
    // Before the call, as in Save, because a load is answered by message too.
    platform::java::NativeMessages::Install();
    gameCenter_.Call<void>("load", "(Ljava/lang/String;Ljava/lang/String;)V", callbackObject, filename);
}

}  // namespace Quillon::Kestrel::Android
