// The stage's states: what each phase of a game does when it begins, every frame, and when it ends.

#include <fmt/format.h>

#include "data/ItemData.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/Mover.h"
#include "stage/StageHost.h"
#include "stage/StageScreen.h"

using GSM = GameStageManager;

// ---- Init -----------------------------------------------------------------------------------

void GSM::StateInit::Begin() {
    GSM& o = *owner_;
    StageHost* host = o.host_;
    const LevelDifficulty difficulty = o.CurrentLevelDifficulty();
    if (!o.stageData_) {
        o.stageData_ = std::make_unique<StageResultData>();
        ++o.resultSerial_;
        o.BeginGame();
        if (host) {
            const std::vector<const ItemData*> items = host->SelectedItemList();
            host->SendEvent(StageEvent{"StageStart", {}}.Param("Mode", std::string(ToString(difficulty))));
            host->SendEvent(
                StageEvent{"SelectItem", {}}.Param("count", static_cast<std::int64_t>(items.size())));
            for (const ItemData* item : items) {
                if (item)
                    host->SendEvent(
                        StageEvent{"ItemKind", {}}.Param("name", std::string(ToString(item->itemType_))));
            }
        }
    }
    o.stageData_->Lines = 0;
    o.stageData_->Level += 1;

    const LevelData* level = host ? host->GetLevelData(difficulty, o.stageData_->Level) : nullptr;
    if (!level) {
        // Without a level row there is no board to build: the stage stops instead of crashing.
        engine::Log::Error(fmt::format("StateInit.Begin() no level row for {} level {}", ToString(difficulty),
                                       o.stageData_->Level));
        o.GameOver(GameOverReason::Error, -1);
        return;
    }
    o.levelData_ = level;

    SetPassiveSkillManager();
    if (o.mover_) o.mover_->Init();
    o.CreateBuckets(false);
    if (o.uiCanvas) o.uiCanvas->Init(*o.levelData_);
    if (o.bgUiCanvas) o.bgUiCanvas->Init(*o.levelData_, o.BoardLayout());
    o.stageData_->AddScoreLog();
    o.goldTorusGenerator_.Init(&o, o.levelData_->goldTorusGenDelay_, o.levelData_->bucketCount_);
    o.ShowHideMoverAndBucket(true);
    o.PlayBGM();
}

// Begin has already built the whole board, so the first update only hands over to play.
void GSM::StateInit::Update() {
    owner_->ChangeState(StageState::SS_Play);
}

void GSM::StateInit::SetPassiveSkillManager() {
    GSM& o = *owner_;
    // A new manager for each board keeps effects from piling up, since AddItemData adds to what is
    // there. Two items of +1 mover capacity give +2 on every board; with a reused manager the
    // second board would get +4.
    o.passiveSkill_ = std::make_unique<PassiveSkillManager>();
    if (!o.host_) return;
    for (const ItemData* item : o.host_->SelectedItemList()) {
        if (item) o.passiveSkill_->AddItemData(*item);
    }
}

// ---- Play -----------------------------------------------------------------------------------

void GSM::StatePlay::Begin() {
    GSM& o = *owner_;
    o.ShowHideMoverAndBucket(true);
    // Restarting the time base on entry keeps the seconds spent in other states, such as a pause
    // or a row removal, out of the first dt.
    prevUpdateTime_ = GSM::ClockTime();
    // A row completed while play was paused (its check was refused then) is removed now.
    if (!o.CheckBucketAligning() && o.CheckRemovableLine() != -1) o.ChangeState(StageState::SS_CheckLine);
}

// One dt drives everything here: the play time, the gold ring chance, the combo and the bucket
// movement. None of them advances while another state is current, because this update is their
// only feed here.
void GSM::StatePlay::Update() {
    GSM& o = *owner_;
    const float now = GSM::ClockTime();
    const float dt = now - prevUpdateTime_;
    if (o.stageData_) o.stageData_->AddPlayTime(dt);
    o.goldTorusGenerator_.AddPlaySec(dt);
    o.comboScore_.UpdateXScore(dt);

    // Movement is scaled by elapsed time in units of updateTime: a frame that took twice
    // updateTime gives a rate of 2, a frame of half that gives 0.5.
    const float delayRate = dt / GSM::ConstDefine.updateTime;
    // A landing may start the row check at once; the remaining buckets still move this frame.
    for (Bucket* bucket : std::vector<Bucket*>(o.bucketList_)) bucket->UpdateGame(delayRate);

    // Tested after all buckets have moved, so rings that landed in this frame count towards
    // clearing the level.
    if (o.CheckNextLevel()) o.LevelClear();
    prevUpdateTime_ = GSM::ClockTime();
}

// ---- Line check -----------------------------------------------------------------------------

void GSM::StateLineCheck::Begin() {
    // Back from a pause while a removal still runs: wait for it (it clears Remove when it ends)
    // and carry on its chain.
    if (owner_->RemovalRunning()) {
        // Update stays idle while this is set. RemoveLineCount is left alone, so a chain that had
        // reached 2 goes on with 3.
        Remove = true;
        return;
    }
    // A new chain starts from zero, and FindAndRemove raises the count before using it, so the
    // first row is reported as 1.
    RemoveLineCount = 0;
    FindAndRemove();
}

// Runs the chain: once the running removal has cleared Remove, the board is searched again, and a
// row formed by the removal is taken as the next link.
void GSM::StateLineCheck::Update() {
    if (Remove) return;
    FindAndRemove();
}

void GSM::StateLineCheck::FindAndRemove() {
    RemoveIndex = owner_->CheckRemovableLine();
    // No complete row is left, so the chain ends. StatePlay::Begin makes the same search and sends
    // the stage back here if a row turns up.
    if (RemoveIndex == -1) {
        owner_->ChangeState(StageState::SS_Play);
        return;
    }
    // Set before RemoveLine is called, so a removal that ended within the call could still clear
    // it.
    Remove = true;
    RemoveLineCount += 1;
    owner_->RemoveLine(RemoveIndex, RemoveLineCount);
}

// ---- Fail, continue, game over --------------------------------------------------------------

void GSM::StateFail::Begin() {
    owner_->StopBGM();
}

void GSM::StateContinue::Begin() {
    GSM& o = *owner_;
    o.ShowHideMoverAndBucket(false);
    if (o.uiCanvas) {
        o.uiCanvas->ShowContinuePanel(o.Summary());
        o.uiCanvas->ShowGoldGroup();
    }
    if (o.stageData_) o.stageData_->AddScoreLog();
}

void GSM::StateContinue::End() {
    if (owner_->uiCanvas) owner_->uiCanvas->HidePanels();
    // Undoes the hiding done in Begin, so the next state starts with the mover and the buckets
    // shown.
    owner_->ShowHideMoverAndBucket(true);
}

void GSM::StateGameOver::Begin() {
    GSM& o = *owner_;
    o.EndGame(true);
    // The game is recorded before any window asks what next, so leaving at any of them keeps it.
    o.RecordResult(true);
    o.ShowHideMoverAndBucket(false);
    if (o.uiCanvas) {
        o.uiCanvas->ShowGameOverPanel(o.Summary());
        o.uiCanvas->ShowGoldGroup();
    }
    if (o.host_) {
        const int level = o.stageData_ ? o.stageData_->Level : 0;
        const int gold = o.stageData_ ? o.stageData_->GainGold : 0;
        o.host_->SendEvent(StageEvent{fmt::format("StageEnd_{}", ToString(o.CurrentLevelDifficulty())), {}}
                               .Param("level", static_cast<std::int64_t>(level))
                               .Param("GainGold", static_cast<std::int64_t>(gold)));
    }
}

// ---- Option ---------------------------------------------------------------------------------

void GSM::StateOption::Begin() {
    if (owner_->uiCanvas) owner_->uiCanvas->ShowHidePausePanel(true);
}

// Forgets the state to return to, so a later pause cannot resume a stale one. OnOptionWindowClosed
// treats SS_None as an error and leaves for the main menu.
void GSM::StateOption::End() {
    prevState = StageState::SS_None;
}

void GSM::StateOption::OnOptionWindowClosed() {
    if (prevState != StageState::SS_None) {
        owner_->ChangeState(prevState);
        return;
    }
    engine::Log::Error("OnOptionWindowClosed() prevState == SS_None");
    owner_->ChangeStateToEnd(StageNextStep::MainMenuScene);
}

// ---- End ------------------------------------------------------------------------------------

void GSM::StateEnd::Begin() {
    GSM& o = *owner_;
    o.EndGame(false);
    o.ShowHideMoverAndBucket(false);
    if (o.uiCanvas) o.uiCanvas->ShowGoldGroup();
    // A game that reached its game over is recorded already (and a second visit of the end state,
    // a pause during the item selection, finds nothing new). One left from the pause panel is
    // recorded here, without a rank.
    o.RecordResult(leavesEndedGame);
}

// Carries out nextStep once and then parks on Finish; otherwise the scene change or the panel
// would be requested again every frame. A missing step is logged and treated as a return to the
// main menu.
void GSM::StateEnd::Update() {
    switch (nextStep) {
        case NextStep::None:
            engine::Log::Error("StateEnd.Update() nextStep is None");
            [[fallthrough]];
        case NextStep::MainMenuScene:
            owner_->ChangeSceneToMainMenu();
            nextStep = NextStep::Finish;
            break;
        case NextStep::GameStageInit:
            if (owner_->uiCanvas) owner_->uiCanvas->ShowItemSelectPanel();
            nextStep = NextStep::Finish;
            break;
        case NextStep::Finish:
            break;
    }
}

void GSM::StateEnd::End() {
    if (owner_->uiCanvas) owner_->uiCanvas->HidePanels();
    owner_->ShowHideMoverAndBucket(true);
}
