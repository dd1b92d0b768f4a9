#pragma once
// The stage screen's background canvas, behind the buckets: the panel behind the bucket row
// sized to the level's board, the border lines between columns, the combo meter left of the row,
// the level meter right of it, and the score and best-score texts.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}
class GameStageManager;
class LevelData;

class BackgroundUiCanvas : public engine::Component {
public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;
    engine::GameObject* bestScore_ = nullptr;
    engine::GameObject* score_ = nullptr;
    engine::GameObject* bucketBase_ = nullptr;
    engine::GameObject* comboSlider_ = nullptr;
    engine::GameObject* levelSlider_ = nullptr;
    engine::GameObject* levelText_ = nullptr;
    engine::GameObject* playTime_ = nullptr;
    float sliderXMargin_ = 0.15f;
    float sliderYPos_ = 0.1f;
    float worldPosToUIPosRate = 100.0f;
    engine::Template bucketBorderLine_;
    float bucketBorderLineHeight_ = 600.0f;  // canvas units of one border line

    void Init(const LevelData& levelData);
    void ResetByLevel(const LevelData& levelData);
    void InitBucketArea(const LevelData& levelData);
    void UpdateUI();

    const std::vector<engine::GameObject*>& borderLineList() const { return borderLineList_; }
    const std::string& ScoreText() const { return scoreText_; }
    const std::string& BestScoreText() const { return bestScoreText_; }
    float ComboSliderValue() const { return comboValue_; }
    float LevelSliderValue() const { return levelValue_; }
    engine::Vector2 BucketBaseSize() const { return bucketBaseSize_; }

private:
    std::vector<engine::GameObject*> borderLineList_;
    std::string scoreText_;
    int shownScore_ = 0;
    std::string bestScoreText_;
    float comboValue_ = 1.0f;
    float levelValue_ = 1.0f;
    engine::Vector2 bucketBaseSize_;
};
