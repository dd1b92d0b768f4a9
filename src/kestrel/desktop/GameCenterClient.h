#pragma once
// The game service of the desktop: leaderboards and achievements in the data folder's store
// (ServiceRecords), their windows through the game's installation (GameServiceScreens), and
// saved-game snapshots in the cloud folder (Snapshots). Active from Initialize on.
//
// Save and load do their file work at once and answer on the main thread at the start of the next
// frame with OnGameCenterSave / OnGameCenterLoad to the callback object, with "filename",
// "timestamp" and "data", also when they fail: then "data" is empty and "error" says what failed.

#include <atomic>

#include "kestrel/common/IGameCenterClient.h"

namespace Quillon::Kestrel::Desktop {

class GameCenterClient : public Common::IGameCenterClient {
  public:
    void Initialize(bool useSave) override;
    bool IsActive() const override { return active_.load(); }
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
    // The answers carry the id as "request".
    void SaveRequest(const std::string& callbackObject, const std::string& filename, const std::string& data,
                     const std::string& requestId) override;
    void LoadRequest(const std::string& callbackObject, const std::string& filename,
                     const std::string& requestId) override;

  private:
    std::atomic<bool> active_{false};
};

// Sends `method` with `text` to the object named `callbackObject` on the main thread: at the start
// of the next frame when a runtime runs, at once otherwise.
void AnswerOnMainThread(const std::string& callbackObject, const std::string& method,
                        const std::string& text);

}  // namespace Quillon::Kestrel::Desktop
