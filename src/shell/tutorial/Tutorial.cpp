#include "shell/tutorial/Tutorial.h"

#include <fmt/format.h>

#include "data/UiTranslator.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/Player.h"
#include "shell/windows/ClickSound.h"

Player* Tutorial::GetPlayer() const { return player_; }

void Tutorial::Start() {
    clipNameList_.clear();
    if (ani_) {
        for (const engine::Animator::State& s : ani_->States()) clipNameList_.push_back(s.clip);
    }
    curClipIndex_ = 0;
    if (title_) strTitle_ = titleKey_.empty() ? title_->text : UiTranslator::GetString(titleKey_, 0);
    TutorialByIndex();
}

void Tutorial::TutorialByIndex() {
    if (clipNameList_.empty()) return;
    const int count = static_cast<int>(clipNameList_.size());
    if (curClipIndex_ < 0 || curClipIndex_ >= count) curClipIndex_ = 0;
    engine::Log::Info(fmt::format("TutorialByIndex(), curClipIndex_: {}", curClipIndex_));
    if (title_) title_->text = fmt::format("{0} ({1}/{2})", strTitle_, curClipIndex_ + 1, count);
    if (ani_) ani_->Play(clipNameList_[static_cast<size_t>(curClipIndex_)]);
}

void Tutorial::OnNextButtonClick() {
    curClipIndex_ += 1;
    engine::Log::Info(fmt::format("OnNextButtonClick() curClipIndex_:{}", curClipIndex_));
    TutorialByIndex();
}

void Tutorial::ShowPlayButton() {
    if (playButton_) playButton_->gameObject().SetActive(true);
}

void Tutorial::OnBackButtonClick() {
    if (Player* player = GetPlayer()) player->CompleteTutorial();
    if (changeScene_) changeScene_(SceneType::Tutorial, SceneType::MainMenu);
}

void Tutorial::OnPlayButtonClick() {
    if (Player* player = GetPlayer()) {
        player->CompleteTutorial();
        player->currentLevelDifficulty_ = LevelDifficulty::Easy;
        player->ClearItemList();
    }
    if (changeScene_) changeScene_(SceneType::Tutorial, SceneType::GameStage);
}

void Tutorial::PlayNormalButtonSound() { PlayNormalClick(); }
