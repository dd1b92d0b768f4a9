#pragma once
// The platform's game service through the native class com.quillon.kestrel.GameCenter. The client
// hands the native half a GameCenterListener proxy; the native half calls it on its own threads
// when the connection comes and goes, and IsActive reads what it last said. Save and load answer
// with the messages OnGameCenterSave and OnGameCenterLoad to the callback object, which the native
// half sends through the bridge (platform::java::NativeMessages) and the frame delivers on the main
// thread.

#include <atomic>

#include "java/JavaObject.h"
#include "java/JavaProxy.h"
#include "kestrel/common/IGameCenterClient.h"

namespace Quillon::Kestrel::Android {

class GameCenterClient : public Common::IGameCenterClient {
  public:
    static constexpr const char* ClassName = "com.quillon.kestrel.GameCenter";
    static constexpr const char* ListenerName = "com.quillon.kestrel.GameCenterListener";

    // Takes the native game service from its getInstance() and makes the listener proxy; throws
    // JavaException when either fails.
    GameCenterClient();

    void Initialize(bool useSave) override;
    bool IsActive() const override { return bridgeActive_.load(); }
    void ShowAchievements() override;
    void AchievementUnlock(const std::string& name) override;
    void AchievementIncrement(const std::string& name, int32_t numSteps, int32_t maximum) override;
    void AchievementSteps(const std::string& name, int32_t current, int32_t maximum) override;
    void ShowAllLeaderboards() override;
    void ShowLeaderboard(const std::string& name) override;
    void SubmitScore(const std::string& name, int64_t score) override;
    void Save(const std::string& callbackObject, const std::string& filename,
              const std::string& data) override;
    void Load(const std::string& callbackObject, const std::string& filename) override;

    const platform::java::JavaProxy& Listener() const { return listener_; }

  private:
    platform::java::LocalRef OnListenerCall(const platform::java::ProxyCall& call);

    // Written on Java threads by the listener, read on the main thread.
    std::atomic<bool> bridgeActive_{false};
    platform::java::JavaObject gameCenter_;
    // Last, so it ends first: its end waits for listener calls still running.
    platform::java::JavaProxy listener_;
};

}  // namespace Quillon::Kestrel::Android
