#pragma once
// The service dashboard: leaderboards, achievements, the maker's other games, a rating shortcut,
// and the cloud save and load of the player's progress. A wait animation plays while a cloud
// request runs; a finished save shows its time, a finished load reloads the main menu.
//
// The game-service keys (cloud, leaderboards, achievements) look disabled and take no taps while
// no game service is active: a request the service never answers would leave the player in front
// of a wait animation that cannot end.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine
class CloudWaitPanel;

class SdkDashboard : public engine::Component {
  public:
    engine::Animator* cloudWaitAni_ = nullptr;
    engine::Text* savedTime_ = nullptr;
    // The message shown with the wait animation (may be left empty).
    CloudWaitPanel* cloudWaitPanel_ = nullptr;
    // The keys that need an active game service.
    std::vector<engine::Button*> gameServiceButtons_;

    void OnRankingButtonClick();
    void OnAchievementButtonClick();
    void OnMoreGamesButtonClick();
    void OnRatingButtonClick();
    void OnCloudLoadButtonClick();
    void OnCompleteCloudLoad();
    void OnCloudSaveButtonClick();
    void OnCompleteCloudSave();
    void ShowCloudWaitAni();
    void HideCloudWaitAni();

    // "{0}: {1}": the translated "cloud.savedate" and the time as yy/MM/dd hh:mm:ss (12-hour clock).
    static std::string SavedTimeLabel(engine::DateTime localTime);
    // Whether the game service is there to answer; the keys that need it follow it.
    static bool GameServiceActive();
    void UpdateServiceButtons();
    // Makes LoadSave call this dashboard's completion operations (when it has a wait animation).
    void RegisterCompletion();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
