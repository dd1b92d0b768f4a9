#pragma once
// The platform's game service: achievements, leaderboards and saved-game snapshots. The facade
// Api::GameCenter forwards to one implementation of this. Save and load answer later, as the
// messages OnGameCenterSave and OnGameCenterLoad to the scene object named callbackObject.

#include <cstdint>
#include <string>

namespace Quillon::Kestrel::Common {

class IGameCenterClient {
  public:
    virtual ~IGameCenterClient() = default;

    virtual void Initialize(bool useSave) = 0;
    // True while the native half reports a live connection; may change on any thread.
    virtual bool IsActive() const = 0;
    virtual void ShowAchievements() = 0;
    virtual void AchievementUnlock(const std::string& name) = 0;
    virtual void AchievementIncrement(const std::string& name, int32_t numSteps, int32_t maximum) = 0;
    virtual void AchievementSteps(const std::string& name, int32_t current, int32_t maximum) = 0;
    virtual void ShowAllLeaderboards() = 0;
    virtual void ShowLeaderboard(const std::string& name) = 0;
    virtual void SubmitScore(const std::string& name, int64_t score) = 0;
    virtual void Save(const std::string& callbackObject, const std::string& filename,
                      const std::string& data) = 0;
    virtual void Load(const std::string& callbackObject, const std::string& filename) = 0;
};

}  // namespace Quillon::Kestrel::Common
