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
    // The same for a request with an id, which the answer carries back as its member "request". A
    // family whose native half has no room for it sends the plain request; its answers carry none.
    virtual void SaveRequest(const std::string& callbackObject, const std::string& filename,
                             const std::string& data, const std::string& /*requestId*/) {
        Save(callbackObject, filename, data);
    }
    virtual void LoadRequest(const std::string& callbackObject, const std::string& filename,
                             const std::string& /*requestId*/) {
        Load(callbackObject, filename);
    }
};

}  // namespace Quillon::Kestrel::Common
