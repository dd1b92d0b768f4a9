/*
 * Turns key presses into mover and bucket moves, and the back key into whatever the stage's state
 * calls for. Update polls the arrow keys and calls one handler for each; OnBackKey is not polled
 * here and has to be called from outside. The arrow handlers do nothing unless CanMove agrees,
 * while OnBackKey works in other states too.
 */
#include "shell/stagescreen/StageKeyboard.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/Mover.h"

void StageKeyboard::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Left)) OnLeftKey();
    if (engine::Input::GetKeyDown(engine::Key::Right)) OnRightKey();
    if (engine::Input::GetKeyDown(engine::Key::Down)) OnDownKey();
    if (engine::Input::GetKeyDown(engine::Key::Up)) OnUpKey();
}

// Also guards the pointers: the handlers use stageManager_ and its mover_ without a test once this
// has returned true.
bool StageKeyboard::CanMove() const {
    if (!stageManager_ || !stageManager_->mover_) return false;
    const StageState s = stageManager_->State();
    return s == StageState::SS_Play || s == StageState::SS_CheckLine;
}

int StageKeyboard::MoverColumn() const {
    return stageManager_ ? stageManager_->MoverColumn() : -1;
}

void StageKeyboard::MoveSideways(int direction) {
    if (!CanMove()) return;
    const float x = stageManager_->mover_->transform().LocalPosition().x;
    // Buckets stand right and left of the first one by turns, so the neighbour is found by place.
    Bucket* next = nullptr;
    float nextDist = std::numeric_limits<float>::max();
    for (Bucket* bucket : stageManager_->bucketList()) {
        // The distance in the direction of the key: positive ahead, negative behind. With the
        // mover at 0 and buckets at -1, 1 and 2, Right gives -1, 1 and 2 and picks the bucket at
        // 1; Left flips the signs and picks the one at -1.
        const float d = (bucket->transform().LocalPosition().x - x) * static_cast<float>(direction);
        // The small margin leaves out the bucket the mover already stands at, whose distance is
        // about zero.
        if (d > 1e-3f && d < nextDist) {
            nextDist = d;
            next = bucket;
        }
    }
    // At the outermost column nothing lies ahead, and the key does nothing.
    if (next) next->SheftMover();
}

void StageKeyboard::OnLeftKey() {
    MoveSideways(-1);
}

void StageKeyboard::OnRightKey() {
    MoveSideways(1);
}

void StageKeyboard::OnDownKey() {
    if (!CanMove()) return;
    if (Bucket* bucket = stageManager_->BucketAt(MoverColumn())) bucket->GestureDown();
}

void StageKeyboard::OnUpKey() {
    if (!CanMove()) return;
    if (Bucket* bucket = stageManager_->BucketAt(MoverColumn())) bucket->GestureUp();
}

void StageKeyboard::OnBackKey() {
    for (const std::function<bool()>& close : closeDialogs_) {
        // The first dialog that reports it was open uses up the key, so the stage below does not
        // react to the same press.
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
        case StageState::SS_Continue:
            stageManager_->OnContinuePanelCloseButtonClick();
            break;
        case StageState::SS_GameOver:
        case StageState::SS_End:
            stageManager_->OnMainMenuButtonClick();
            break;
        // In the other states the key is ignored.
        default:
            break;
    }
}
