#pragma once
// The full-screen placeholder the advertising stand-in shows while a rewarded video "plays": a dark
// screen over everything (it takes every touch, as a phone's video does), the seconds left in
// large type, and a close button that ends the video early without the reward. It reads the
// service each frame, so nothing of the game has to tell it when a video starts or ends.
//
//   auto* holder = engine::GameObject::Create("Ad Overlay");
//   engine::GameObject::DontDestroyOnLoad(holder);
//   holder->AddComponent<ads::RewardedAdOverlay>();   // the application's service by default

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace ads {

class RewardedAd;

class RewardedAdOverlay : public engine::Component {
  public:
    // Above every screen of the game.
    static constexpr int kSortingOrder = 32000;

    // The service to show; the application's service when none is set.
    void SetService(RewardedAd* service) { service_ = service; }

    bool IsVisible() const;
    // What the countdown shows now ("" while hidden).
    const std::string& CountdownText() const { return countdownText_; }
    // The close button: the player leaves the video before its end.
    void OnCloseButtonClick();

  protected:
    void Awake() override;
    void Update() override;

  private:
    RewardedAd& Service() const;
    void Refresh();

    RewardedAd* service_ = nullptr;
    engine::GameObject* panel_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* caption_ = nullptr;
    engine::Button* close_ = nullptr;
    std::string countdownText_;
    int shownSeconds_ = -1;
};

}  // namespace ads
