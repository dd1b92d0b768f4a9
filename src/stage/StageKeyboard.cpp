/*
 * Reads the stage's keys on each update and turns them into moves, pauses and back steps,
 * according to the stage's state. Moves go through Send, which checks the state and hands the
 * stage a StageInput; pausing and leaving call the stage directly. Dialogs come before the stage:
 * the back key closes an open one first, and the pause key does not resume beneath one.
 */
#include "stage/StageKeyboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/Mover.h"

void StageKeyboard::Update() {
    using engine::Input;
    namespace Key = engine::Key;
    // The repeat timing is read on the first update and kept, so a later change of the preferences
    // does not reach this component.
    if (!repeatRead_) {
        left_.timing = right_.timing = engine::KeyRepeat::FromPreferences();
        repeatRead_ = true;
    }
    const bool playing = CanMove();
    // The menus' focus stays off while the game runs (a failed bucket's blink and a level's clear
    // included), so it never lights the pause key; a window of the stage brings it back.
    if (stageManager_) {
        const StageState s = stageManager_->State();
        if (s != StageState::SS_Option && s != StageState::SS_Continue && s != StageState::SS_GameOver &&
            s != StageState::SS_End)
            engine::EventSystem::SuspendNavigation();
    }
    // Both held: neither moves, as a player pressing both means neither.
    const bool leftHeld = playing && Input::GetAnyKey({Key::Left, Key::A, Key::PadLeft});
    const bool rightHeld = playing && Input::GetAnyKey({Key::Right, Key::D, Key::PadRight});
    const float dt = engine::Time::UnscaledDeltaTime();
    // The repeater answers how many steps are due, and one frame may bring several. Each passes
    // through Send, which checks the state again, because an earlier step may have changed it.
    for (int n = left_.Update(leftHeld && !rightHeld, dt); n > 0; --n) OnLeftKey();
    for (int n = right_.Update(rightHeld && !leftHeld, dt); n > 0; --n) OnRightKey();
    if (playing) {
        if (Input::GetAnyKeyDown({Key::Down, Key::S, Key::PadDown, Key::PadA})) OnDownKey();
        if (Input::GetAnyKeyDown({Key::Up, Key::W, Key::PadUp, Key::PadX})) OnUpKey();
    }
    // Read outside `playing`, since this key must also work in SS_Option, where no move is
    // allowed.
    if (Input::GetAnyKeyDown({Key::P, Key::PadStart})) OnPauseKey();
}

void StageKeyboard::OnPauseKey() {
    if (!stageManager_) return;
    const StageState s = stageManager_->State();
    if (s == StageState::SS_Play || s == StageState::SS_CheckLine) {
        stageManager_->OnOptionButtonClick();
    } else if (s == StageState::SS_Option) {
        // Only the pause panel itself: a dialog opened from it (the options) stays until closed.
        for (const std::function<bool()>& isOpen : dialogOpen_) {
            if (isOpen && isOpen()) return;
        }
        if (resume_) resume_();
    }
}

bool StageKeyboard::CanMove() const {
    if (!stageManager_ || !stageManager_->mover_) return false;
    const StageState s = stageManager_->State();
    return s == StageState::SS_Play || s == StageState::SS_CheckLine;
}

int StageKeyboard::MoverColumn() const {
    return stageManager_ ? stageManager_->MoverColumn() : -1;
}

void StageKeyboard::Send(StageInputKind kind) {
    if (CanMove()) stageManager_->ReceiveInput(StageInput{kind});
}

void StageKeyboard::OnLeftKey() {
    Send(StageInputKind::MoveLeft);
}

void StageKeyboard::OnRightKey() {
    Send(StageInputKind::MoveRight);
}

void StageKeyboard::OnDownKey() {
    Send(StageInputKind::PullDown);
}

void StageKeyboard::OnUpKey() {
    Send(StageInputKind::PushUp);
}

void StageKeyboard::OnBackKey() {
    // The loop stops at the first dialog that closes, so one press never closes two or reaches the
    // stage as well.
    for (const std::function<bool()>& close : closeDialogs_) {
        if (close && close()) return;
    }
    if (!stageManager_) return;
    switch (stageManager_->State()) {
        case StageState::SS_Play:
        case StageState::SS_CheckLine:
            stageManager_->OnOptionButtonClick();
            break;
        case StageState::SS_Option:
            if (resume_) resume_();
            break;
        // Back means declining here: it does what the continue window's own close button does.
        case StageState::SS_Continue:
            stageManager_->OnContinuePanelCloseButtonClick();
            break;
        case StageState::SS_GameOver:
        case StageState::SS_End:
            stageManager_->OnMainMenuButtonClick();
            break;
        default:
            break;
    }
}
