/*
 * Steps through the clips of an animator as numbered pages. Start reads the clip names and the
 * title once; after that TutorialByIndex is the single place that turns the current index into
 * title, buttons and animation, and Next only advances the index and calls it. Leaving by Back or
 * Play first records completion and then changes the scene.
 */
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
#include "shell/windows/MenuRoots.h"

// May still return null when neither source has a player; both callers check.
Player* Tutorial::GetPlayer() const {
    return player_ ? player_ : Roots().player;
}

void Tutorial::Awake() {
    // A clip may still call for the Play key by an event.
    RegisterMessage("ShowPlayButton", [this](const std::string&) { ShowPlayButton(); });
}

void Tutorial::Start() {
    PlayMenuTune();
    clipNameList_.clear();
    if (ani_) {
        for (const engine::Animator::State& s : ani_->States()) clipNameList_.push_back(s.clip);
    }
    curClipIndex_ = 0;
    if (title_) {
        const auto* translator = title_->gameObject().GetComponent<UiTranslator>();
        // The translator on the label wins over titleKey_, and with no key at all the label's own
        // text is kept.
        const std::string& key = translator ? translator->keyString_ : titleKey_;
        strTitle_ = key.empty() ? title_->text : UiTranslator::GetString(key, 0);
    }
    TutorialByIndex();
}

void Tutorial::TutorialByIndex() {
    // With no clips, title and buttons stay as they were built.
    if (clipNameList_.empty()) return;
    const int count = static_cast<int>(clipNameList_.size());
    // Stepping past the end wraps round: with six clips, index 6 becomes 0 and the title reads
    // "(1/6)".
    if (curClipIndex_ < 0 || curClipIndex_ >= count) curClipIndex_ = 0;
    engine::Log::Info(fmt::format("TutorialByIndex(), curClipIndex_: {}", curClipIndex_));
    if (title_) title_->text = fmt::format("{0} ({1}/{2})", strTitle_, curClipIndex_ + 1, count);
    const bool last = curClipIndex_ == count - 1;
    if (playButton_) playButton_->gameObject().SetActive(last);
    if (nextButton_) nextButton_->gameObject().SetActive(!last);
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
    // Without a player the scene still changes, so the key works either way.
    if (Player* player = GetPlayer()) player->CompleteTutorial();
    ChangeScene(SceneType::MainMenu);
}

void Tutorial::OnPlayButtonClick() {
    if (Player* player = GetPlayer()) {
        player->CompleteTutorial();
        player->currentLevelDifficulty_ = LevelDifficulty::Easy;
        player->ClearItemList();
    }
    ChangeScene(SceneType::GameStage);
}

void Tutorial::ChangeScene(SceneType next) {
    if (changeScene_) {
        changeScene_(SceneType::Tutorial, next);
    } else if (Roots().changeScene) {
        Roots().changeScene(SceneType::Tutorial, next);
    }
}

void Tutorial::PlayNormalButtonSound() {
    PlayNormalClick();
}
