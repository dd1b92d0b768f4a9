/*
 * Turns one finger press into bucket gestures, from the pointer's down, drag and up events. A
 * press moves through `State`: None until the finger has gone far enough, then Horizontal, in
 * which the mover follows, or Vertical, which makes one gesture and ends. A press let go while
 * still None is judged as a flick instead, from the samples gathered in `inputList_`. Down and up
 * both clear the list and the state, so no press inherits from the one before.
 */
#include <cmath>

#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/StageHost.h"

using Swipe = GameStageManager::StageInputSwipe;

Swipe::StageInputSwipe(GameStageManager* owner) : stageManager_(owner) {
    if (owner && owner->host_) validSwipeDistance = owner->host_->SwipeDistance();
}

InputData Swipe::GetInputData(const StageInput& eventData) const {
    InputData data;
    data.pos_ = {eventData.world.x, eventData.world.y, 0.0f};
    // The stage clock's milliseconds: a flick's speed is measured on the clock the replay steps too.
    data.tick_ =
        static_cast<int64_t>(std::floor(static_cast<double>(GameStageManager::ClockTime()) * 1000.0));
    return data;
}

void Swipe::AddList(const InputData& input) {
    // The list keeps only samples of the last `validTick` milliseconds, so a long hold followed by
    // a quick flick is measured by its end. The front is then the oldest sample that still counts.
    std::erase_if(inputList_, [&](const InputData& old) { return old.tick_ + validTick < input.tick_; });
    inputList_.push_back(input);
}

void Swipe::ClearList() {
    inputList_.clear();
    State = SwipeState::None;
}

void Swipe::PointerDown(const StageInput& eventData) {
    ClearList();
    const InputData sample = GetInputData(eventData);
    Bucket* bucket = stageManager_->BucketAt(stageManager_->BucketIndexAt(sample.pos_.x));
    if (!bucket) return;
    AddList(sample);
    bucket->ShiftMover();
}

void Swipe::PointerDrag(const StageInput& eventData) {
    if (State == SwipeState::End) return;
    const InputData sample = GetInputData(eventData);
    Bucket* sampleBucket = stageManager_->BucketAt(stageManager_->BucketIndexAt(sample.pos_.x));
    if (!sampleBucket) return;
    AddList(sample);

    float b = 0.0f;
    // `b` is set only in the call that settles the direction. Vertical becomes End within that
    // same call, so its branch below sees a fresh, nonzero dy.
    if (State == SwipeState::None)
        b = CheckSwipeState({eventData.pressWorld.x, eventData.pressWorld.y, 0.0f}, sample.pos_);

    if (State == SwipeState::Horizontal) {
        // The mover follows the finger column by column for the rest of the press.
        sampleBucket->ShiftMover();
    } else if (State == SwipeState::Vertical) {
        const engine::Vector2 press = eventData.pressWorld;
        if (Bucket* pressed = stageManager_->BucketAt(stageManager_->BucketIndexAt(press.x))) {
            if (b > 0.0f) {
                pressed->GestureUp();
            } else {
                pressed->GestureDown();
            }
        }
        State = SwipeState::End;  // one gesture per press
    }
}

void Swipe::PointerUp(const StageInput& eventData) {
    if (State == SwipeState::None) {
        // With the release added the list cannot be empty, so front() holds even when the press
        // began off the buckets. A lone sample has no distance and no time, comes out as Left and
        // does nothing.
        AddList(GetInputData(eventData));
        const InputData& oldest = inputList_.front();
        if (Bucket* bucket = stageManager_->BucketAt(stageManager_->BucketIndexAt(oldest.pos_.x))) {
            switch (CalcInputDirection()) {
                case InputDirection::Down:
                    bucket->GestureDown();
                    break;
                case InputDirection::Up:
                    bucket->GestureUp();
                    break;
                default:
                    break;
            }
        }
    }
    ClearList();
}

float Swipe::CheckSwipeState(engine::Vector3 pressPos, engine::Vector3 curPos) {
    if (State != SwipeState::None) return 0.0f;
    const float dx = curPos.x - pressPos.x;
    const float dy = curPos.y - pressPos.y;
    // Each axis is tested on its own: with a distance of 0.5, a move of (0.4, 0.4) settles
    // nothing. The caller acts on the result only once a direction is set.
    if (std::fabs(dx) < validSwipeDistance && std::fabs(dy) < validSwipeDistance) {
        return std::fmax(std::fabs(dx), std::fabs(dy));
    }
    if (std::fabs(dx) >= std::fabs(dy)) {
        State = SwipeState::Horizontal;
        return dx;
    }
    State = SwipeState::Vertical;
    return dy;
}

Swipe::InputDirection Swipe::CalcInputDirection() const {
    if (inputList_.empty()) return InputDirection::None;
    const InputData& first = inputList_.front();
    const InputData& last = inputList_.back();
    const float dx = last.pos_.x - first.pos_.x;
    const float dy = last.pos_.y - first.pos_.y;
    const float elapsed = static_cast<float>(last.tick_ - first.tick_);
    const float sensitivity =
        (stageManager_ && stageManager_->host_) ? stageManager_->host_->FlickSensitivity() : 1.5f;
    // The flick must have covered `sensitivity` world units per second on average.
    const float threshold = sensitivity * elapsed / 1000.0f;
    // For example, at sensitivity 1.5 a flick of 200 ms needs 0.3 units along its longer axis. A
    // tie between the axes counts as sideways.
    if (std::fabs(dx) >= std::fabs(dy)) {
        if (std::fabs(dx) < threshold) return InputDirection::None;
        return dx > 0.0f ? InputDirection::Right : InputDirection::Left;
    }
    if (std::fabs(dy) < threshold) return InputDirection::None;
    return dy > 0.0f ? InputDirection::Up : InputDirection::Down;
}
