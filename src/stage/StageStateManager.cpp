/*
 * Carries out the switch from one phase to the next. ChangeState only stores a request in next_,
 * where SS_None means there is none; UpdateProcess consumes it, and ChangeStateRight stores and
 * consumes it in one call. An update that switches runs End and Begin but no Update, so a new
 * state's first Update comes with a later call.
 */
#include "stage/StageStateManager.h"

#include <fmt/format.h>

#include "engine/io/Log.h"

const char* ToString(StageState state) {
    switch (state) {
        case StageState::SS_None:
            return "SS_None";
        case StageState::SS_Init:
            return "SS_Init";
        case StageState::SS_Play:
            return "SS_Play";
        case StageState::SS_CheckLine:
            return "SS_CheckLine";
        case StageState::SS_LevelClear:
            return "SS_LevelClear";
        case StageState::SS_Fail:
            return "SS_Fail";
        case StageState::SS_Continue:
            return "SS_Continue";
        case StageState::SS_GameOver:
            return "SS_GameOver";
        case StageState::SS_Option:
            return "SS_Option";
        case StageState::SS_End:
            return "SS_End";
    }
    return "SS_Unknown";
}

bool StageStateManager::AddState(std::unique_ptr<BaseState> state) {
    if (!state) return false;
    // FindState returns the first match, so a second state with the same value could not be
    // reached. The rejected object is destroyed when this call returns.
    if (FindState(state->State())) {
        engine::Log::Error(
            fmt::format("StageStateManager.AddState() existState is {}", ToString(state->State())));
        return false;
    }
    stateList_.push_back(std::move(state));
    return true;
}

BaseState* StageStateManager::FindState(StageState ss) const {
    for (const auto& s : stateList_) {
        if (s->State() == ss) return s.get();
    }
    return nullptr;
}

const char* StageStateManager::CurrentName() const {
    return ToString(current_ ? current_->State() : StageState::SS_None);
}

void StageStateManager::ChangeState(StageState ss) {
    // The later request wins: with SS_CheckLine pending, a call for SS_Fail leaves SS_Fail, and
    // the log line is the only trace of the first.
    if (next_ != StageState::SS_None) {
        engine::Log::Error(fmt::format("next state overrided: curState:{}, next:{}, new Next:{} ",
                                       CurrentName(), ToString(next_), ToString(ss)));
    }
    next_ = ss;
}

bool StageStateManager::EndingOrPausing(StageState ss) {
    switch (ss) {
        case StageState::SS_Fail:
        case StageState::SS_Continue:
        case StageState::SS_GameOver:
        case StageState::SS_Option:
        case StageState::SS_End:
            return true;
        default:
            return false;
    }
}

void StageStateManager::ChangeStateRight(StageState ss) {
    // A failure, pause or end that has already begun is never replaced by an immediate change
    // (a re-alignment's row check ending after it would resume play under the panel).
    if (current_ && EndingOrPausing(current_->State())) {
        engine::Log::Info(fmt::format("ChangeStateRight() refused in curState:{}, new Next:{} ",
                                      CurrentName(), ToString(ss)));
        return;
    }
    if (EndingOrPausing(next_)) {
        engine::Log::Error(fmt::format("ChangeStateRight() curState:{}, next state:{}, new Next:{} ",
                                       CurrentName(), ToString(next_), ToString(ss)));
        return;
    }
    next_ = ss;
    // The old state's End runs before this returns, even when the caller is that state's own
    // Update.
    UpdateProcess();
}

void StageStateManager::UpdateProcess() {
    if (next_ == StageState::SS_None) {
        if (current_) current_->Update();
        return;
    }
    const StageState ns = next_;
    // Cleared before End and Begin, so that a change requested with ChangeState from Begin stays
    // pending for the next update.
    next_ = StageState::SS_None;
    if (current_) current_->End();
    current_ = FindState(ns);
    // The old state has already ended here. With current_ null, updates do nothing until another
    // change is requested.
    if (!current_) {
        engine::Log::Error(fmt::format("stateList_.Find({}) == null", ToString(ns)));
        return;
    }
    current_->Begin();
}
