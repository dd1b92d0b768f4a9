#pragma once
// The platform's game service: achievements, leaderboards and saved-game snapshots. One instance
// for the run; calls before Initialize do nothing. Save and load answer later with the messages
// OnGameCenterSave and OnGameCenterLoad to the scene object named callbackObject.

#include <cstdint>
#include <memory>
#include <string>

#include "kestrel/common/IGameCenterClient.h"

namespace Quillon::Kestrel::Api {

class GameCenter {
  public:
    static GameCenter& Instance();

    // Makes the client; a second call changes nothing.
    void Initialize(bool useSave);
    bool IsActive() const;
    void ShowAchievements();
    void AchievementUnlock(const std::string& name);
    void AchievementIncrement(const std::string& name, int32_t numSteps, int32_t maximum);
    void AchievementSteps(const std::string& name, int32_t current, int32_t maximum);
    void ShowAllLeaderboards();
    void ShowLeaderboard(const std::string& name);
    void SubmitScore(const std::string& name, int64_t score);
    void Save(const std::string& callbackObject, const std::string& filename, const std::string& data);
    void Load(const std::string& callbackObject, const std::string& filename);
    // With the request's id, which the answer carries back as "request" where the family can.
    void Save(const std::string& callbackObject, const std::string& filename, const std::string& data,
              const std::string& requestId);
    void Load(const std::string& callbackObject, const std::string& filename, const std::string& requestId);

    Common::IGameCenterClient* Client() const { return client.get(); }
    void Shutdown() { client.reset(); }

  private:
    GameCenter() = default;

    std::unique_ptr<Common::IGameCenterClient> client;
};

}  // namespace Quillon::Kestrel::Api
