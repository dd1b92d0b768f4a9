#pragma once
// The game service without the native half: never connected, and no request is answered (a
// snapshot save or load sends no OnGameCenterSave or OnGameCenterLoad message).

#include "kestrel/common/IGameCenterClient.h"

namespace Quillon::Kestrel::Dummy {

class GameCenterClient : public Common::IGameCenterClient {
  public:
    void Initialize(bool) override {}
    bool IsActive() const override { return false; }
    void ShowAchievements() override {}
    void AchievementUnlock(const std::string&) override {}
    void AchievementIncrement(const std::string&, int32_t, int32_t) override {}
    void AchievementSteps(const std::string&, int32_t, int32_t) override {}
    void ShowAllLeaderboards() override {}
    void ShowLeaderboard(const std::string&) override {}
    void SubmitScore(const std::string&, int64_t) override {}
    void Save(const std::string&, const std::string&, const std::string&) override {}
    void Load(const std::string&, const std::string&) override {}
};

}  // namespace Quillon::Kestrel::Dummy
