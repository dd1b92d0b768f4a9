#pragma once
// The service dashboard: leaderboards, achievements, the maker's other games, a rating shortcut,
// and the cloud save and load of the player's progress. A wait animation plays while a cloud
// request runs; a finished save shows its time, a finished load reloads the main menu.
//
// The game-service keys (cloud, leaderboards, achievements) look disabled and take no taps while
// no game service is active: a request the service never answers would leave the player in front
// of a wait animation that cannot end.
//
// While the dashboard is enabled its completion operations stay registered with LoadSave (which
// forgets a completion after calling it, so the dashboard registers again each time), and so does
// its failure operation: a save the service refused or a request that got no answer in time hides
// the wait and says so in the saved-time line, without stamping a save time.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "progress/LoadSave.h"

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
    // Loads the cloud copy at once (the `call` operation and the second press of the key).
    void OnCloudLoadButtonClick();
    // The Load key: the first press says the cloud copy replaces this device's progress; a second
    // press within kLoadConfirm_sec loads it.
    void OnCloudLoadKey();
    static constexpr double kLoadConfirm_sec = 6.0;
    void OnCompleteCloudLoad();
    void OnCloudSaveButtonClick();
    void OnCompleteCloudSave();
    // A cloud request ended without completing (refused or no answer in time).
    void OnCloudRequestFailed(CloudRequest request, CloudFailure why);
    void ShowCloudWaitAni();
    void HideCloudWaitAni();

    // "{0}: {1}": the translated "cloud.savedate" and the time as yy/MM/dd hh:mm:ss (12-hour clock).
    static std::string SavedTimeLabel(engine::DateTime localTime);
    // A short notice over the menu (the store page opening, the progress loaded).
    void Notify(const std::string& text);
    // Whether the game service is there to answer; the keys that need it follow it.
    static bool GameServiceActive();
    void UpdateServiceButtons();
    // Makes LoadSave call this dashboard's completion operations (when it has a wait animation).

  protected:
    void RegisterCloudHandlers();
    void OnEnable() override;
    double loadArmedUntil_ = -1.0;
    void OnDisable() override;
    void Update() override;
};
