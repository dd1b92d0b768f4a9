#pragma once
// The stage screen's background canvas, behind the buckets: the panel behind the bucket row
// sized to the level's board, the border lines between columns, the combo meter left of the row,
// the level meter right of it, and the score and best-score texts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "stage/StageScreen.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class GameStageManager;
class LevelData;

class BackgroundUiCanvas : public engine::Component, public IStageBackgroundCanvas {
  public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;
    engine::Text* bestScore_ = nullptr;
    engine::Text* score_ = nullptr;
    engine::Image* bucketBase_ = nullptr;
    engine::Slider* comboSlider_ = nullptr;  // the combo multiplier, 1 to 5
    engine::Slider* levelSlider_ = nullptr;  // the level number
    engine::Text* levelText_ = nullptr;
    engine::Text* playTime_ = nullptr;
    float sliderXMargin_ = 0.15f;
    float sliderYPos_ = 0.1f;
    float worldPosToUIPosRate = 100.0f;
    engine::Template bucketBorderLine_;  // one border line, a widget with its height set

    void Init(const LevelData& levelData) override;
    void ResetByLevel(const LevelData& levelData) override;
    void InitBucketArea(const LevelData& levelData);
    void UpdateUI() override;

    const std::vector<engine::GameObject*>& borderLineList() const { return borderLineList_; }

  private:
    std::vector<engine::GameObject*> borderLineList_;
    int shownScore_ = 0;
    bool scoreShown_ = false;
};
