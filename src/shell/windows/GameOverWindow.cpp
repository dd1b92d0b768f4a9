#include "shell/windows/GameOverWindow.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/ClickSound.h"
#include "shell/windows/ShareScreen.h"
#include "stage/StageHost.h"

namespace {

void Show(engine::Text* t, bool show) {
    if (t) t->gameObject().SetActive(show);
}

void SetNumber(engine::Text* t, int value) {
    if (t) t->text = FormatCommaNumber(value);
}

}  // namespace

Player* GameOverWindow::GetPlayer() const { return player_; }

QuestManager* GameOverWindow::GetQuestManager() const {
    return questManager_;
}

engine::GameObject& GameOverWindow::Root() const { return windowRoot_ ? *windowRoot_ : gameObject(); }

void GameOverWindow::Init(int score, int gainGold, const std::string& /*elapseTime*/, int /*level*/) {
    animStateNameList_.clear();
    if (scoreAnim_) {
        for (const engine::Animator::State& s : scoreAnim_->States()) animStateNameList_.push_back(s.name);
    }
    Show(elapseTime_, false);
    Show(level_, false);
    const QuestManager* quests = GetQuestManager();
    const int best = quests ? quests->GetHighScoreByDifficulty() : 0;
    SetNumber(bestScore_, std::max(best, score));
    Show(scoreFx_, false);
    Show(gainGold_, false);
    StopRoutine(countup_);
    countup_ = StartRoutine(ScoreCountup(score, gainGold));
}

engine::Routine GameOverWindow::ScoreCountup(int score, int gold) {
    // The score: ten even steps, then the exact value.
    const int scoreStep = score / 10;
    int shown = 0;
    for (int i = 0; i < 10; ++i) {
        shown += scoreStep;
        SetNumber(currentScore_, shown);
        co_await engine::WaitSeconds{kCountStep_sec};
    }
    SetNumber(currentScore_, score);

    // The record, against the bests as they stood before this game (the end state records it).
    const QuestManager* quests = GetQuestManager();
    const int topBest = quests ? quests->scoreHigh_ : 0;
    const int best = quests ? quests->GetHighScoreByDifficulty() : 0;
    const bool record = score >= best;
    if (record) {
        SetNumber(scoreFx_, score);
        Show(scoreFx_, true);
        const size_t state = score >= topBest ? 1 : 0;
        if (scoreAnim_ && state < animStateNameList_.size()) scoreAnim_->Play(animStateNameList_[state]);
    }

    if (gold > 0) {
        Show(gainGold_, true);
        const int steps = gold < 10 ? gold : 10;
        const int goldStep = gold < 10 ? 1 : gold / 10;
        int shownGold = 0;
        for (int i = 0; i < steps; ++i) {
            shownGold += goldStep;
            SetNumber(gainGold_, shownGold);
            co_await engine::WaitSeconds{kCountStep_sec};
        }
        SetNumber(gainGold_, gold);
    }

    if (record) {
        Player* player = GetPlayer();
        const int games = quests ? quests->gameCount_ : 0;
        if (player && player->ratingManager_.CheckShowRatingWindow(games) && ratingWindow_) ratingWindow_(true);
    }
}

void GameOverWindow::WindowShowHide(bool show) {
    Root().SetActive(show);
    engine::GameObject* card = stageManager_ ? stageManager_->shareScreen_ : nullptr;
    if (!card) return;
    card->SetActive(show);
    if (!show) return;
    if (auto* share = card->GetComponent<ShareScreen>()) {
        const Player* player = GetPlayer();
        const StageResultData* result = stageManager_->stageData();
        share->Init(player ? player->currentLevelDifficulty_ : LevelDifficulty::None, result ? result->Score : 0);
    }
}

bool GameOverWindow::IsActive() const { return Root().activeSelf(); }

void GameOverWindow::OnShareButtonClick() {
    engine::GameObject* card = stageManager_ ? stageManager_->shareScreen_ : nullptr;
    auto* share = card ? card->GetComponent<ShareScreen>() : nullptr;
    if (!share) return;
    // The best as it stands after this game: the stored one, or this game's score when it beat it
    // (the end state records it only later), so the message agrees with the card.
    const QuestManager* quests = GetQuestManager();
    const int stored = quests ? quests->GetHighScoreByDifficulty() : 0;
    const StageResultData* result = stageManager_->stageData();
    share->SaveToImage(std::max(stored, result ? result->Score : 0));
}

void GameOverWindow::OnNewButtonClick() {
    if (stageManager_) stageManager_->OnNewButtonClick();
}

void GameOverWindow::OnMainMenuButtonClick() {
    if (stageManager_) stageManager_->OnMainMenuButtonClick();
}

void GameOverWindow::PlayNormalButtonSound() { PlayNormalClick(); }
