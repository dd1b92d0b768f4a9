#include "shell/stagescreen/BackgroundUiCanvas.h"

#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "stage/GameStageManager.h"
#include "stage/StageHost.h"

void BackgroundUiCanvas::Init(const LevelData& levelData) {
    ResetByLevel(levelData);
    const int best =
        (stageManager_ && stageManager_->host_) ? stageManager_->host_->GetHighScoreByDifficulty() : 0;
    if (bestScore_) bestScore_->text = FormatCommaNumber(best);
    if (levelText_) levelText_->gameObject().SetActive(false);
    if (playTime_) playTime_->gameObject().SetActive(false);
}

void BackgroundUiCanvas::ResetByLevel(const LevelData& levelData) {
    InitBucketArea(levelData);
    if (levelSlider_) levelSlider_->SetValue(static_cast<float>(levelData.level_));
}

void BackgroundUiCanvas::InitBucketArea(const LevelData& levelData) {
    const _ConstDefine& cd = GameStageManager::ConstDefine;
    const int n = levelData.bucketCount_;
    const int c = levelData.bucketCapacity_;
    const float w = cd.bucketWidth;
    const float h = cd.torusHeight;
    const float y0 =
        cd.distanceBetweenBucketAndMover + cd.moverPosY + static_cast<float>(cd.moverDefaultCapacity) * h;
    const float R = worldPosToUIPosRate;

    // Buckets alternate right and left of the first one, so an even row sits half a column right.
    const float x0 = (n % 2 != 0) ? 0.0f : w * 0.5f;
    if (bucketBase_) {
        bucketBase_->rectTransform().SetSize({R * w * static_cast<float>(n), R * h * static_cast<float>(c)});
        bucketBase_->transform().SetPosition({x0, y0 + h * static_cast<float>(c) * 0.5f, 0.0f});
    }

    const float left = (stageManager_ ? stageManager_->CalcBucketLeftPos() : 0.0f) - w * 0.5f;
    if (comboSlider_) comboSlider_->transform().SetPosition({left - sliderXMargin_, sliderYPos_, 0.0f});
    if (levelSlider_) {
        levelSlider_->transform().SetPosition(
            {left + w * static_cast<float>(n) + sliderXMargin_, sliderYPos_, 0.0f});
    }

    for (engine::GameObject* line : borderLineList_) engine::GameObject::Destroy(line);
    borderLineList_.clear();
    if (!bucketBorderLine_.IsValid()) return;
    for (int i = 0; i + 1 < n; ++i) {
        engine::GameObject* line = bucketBorderLine_.Instantiate(&gameObject());
        if (!line) continue;
        const auto* rect = line->GetComponent<engine::RectTransform>();
        const float L = rect ? rect->Size().y : 0.0f;
        const float s = (i % 2 == 0) ? 1.0f : -1.0f;
        const float x = s * (w * static_cast<float>(i / 2) + w * 0.5f);
        line->transform().SetPosition({x, y0 + (L * 0.5f) / R - 0.25f, 0.0f});
        line->transform().SetLocalScale(engine::Vector3::One());
        borderLineList_.push_back(line);
    }
}

void BackgroundUiCanvas::UpdateUI() {
    if (!stageManager_ || !stageManager_->stageData()) return;
    // The text is made again only when the score changed: this runs every frame.
    const int score = stageManager_->stageData()->Score;
    if (score_ && (score != shownScore_ || !scoreShown_)) {
        shownScore_ = score;
        scoreShown_ = true;
        score_->text = FormatCommaNumber(score);
    }
    if (comboSlider_) comboSlider_->SetValue(stageManager_->comboScore().xScore());
}
