#pragma once
// The gold display: the player's gold, counted up (or down) in nine steps over 0.45 s when it
// changes, so a reward is seen arriving. Shows the real amount whenever it is first shown or
// enabled again.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class GoldButton : public engine::Component {
  public:
    static constexpr int kCountSteps = 9;
    static constexpr float kStep_sec = 0.05f;

    engine::Text* txtGold_ = nullptr;
    int goldValue_ = 0;

    void SetGold(int value);
    // Counts the display to the player's gold.
    void UpdateGold();
    void SfxNormalButtonSound();

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    engine::Routine FxGoldUpdate();
    void Show(int value);
    int PlayerGold() const;

    engine::RoutineHandle countUp_;
};
