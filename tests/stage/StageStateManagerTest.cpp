// The stage state machine on its own: registration, requested and immediate changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "stage/StageStateManager.h"

namespace {

// A state that writes what happens to it into a shared journal, and may request a change.
class Journal : public BaseState {
  public:
    // Keeps references to the fixture's manager and journal, so both must outlive the calls made
    // on the state. The stage pointer is null because these overrides never use it.
    Journal(StageStateManager& sm, std::vector<std::string>& log, StageState s)
        : BaseState(nullptr, s), sm_(sm), log_(log) {}
    void Begin() override {
        log_.push_back(std::string("begin ") + ToString(State()));
        // Written after the journal entry, and through the deferred ChangeState, so the request is
        // made while this state is still beginning.
        if (requestOnBegin != StageState::SS_None) sm_.ChangeState(requestOnBegin);
    }
    void Update() override { log_.push_back(std::string("update ") + ToString(State())); }
    void End() override { log_.push_back(std::string("end ") + ToString(State())); }
    // SS_None means no request. A test sets it after Add and before the update that begins the
    // state.
    StageState requestOnBegin = StageState::SS_None;

  private:
    StageStateManager& sm_;
    std::vector<std::string>& log_;
};

class StageStateManagerTest : public ::testing::Test {
  protected:
    StageStateManager sm;
    std::vector<std::string> log;
    // Ownership goes to the manager; the returned pointer is only borrowed, for setting
    // requestOnBegin. Adding the same value twice through this helper fails the test, so the
    // duplicate case calls AddState itself.
    Journal* Add(StageState s) {
        auto state = std::make_unique<Journal>(sm, log, s);
        Journal* raw = state.get();
        EXPECT_TRUE(sm.AddState(std::move(state)));
        return raw;
    }
};

// Four updates give five entries. The first only begins SS_Init, the second updates it, the third
// ends it and begins SS_Play, and the fourth updates SS_Play. A state therefore never gets Update
// in the frame it begins.
TEST_F(StageStateManagerTest, ChangeTakesEffectAtTheNextUpdateAndUpdateSkipsTheFirstFrame) {
    Add(StageState::SS_Init);
    Add(StageState::SS_Play);
    sm.ChangeState(StageState::SS_Init);
    EXPECT_EQ(sm.Current(), nullptr);
    sm.Update();
    sm.Update();
    sm.ChangeState(StageState::SS_Play);
    sm.Update();
    sm.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"begin SS_Init", "update SS_Init", "end SS_Init",
                                             "begin SS_Play", "update SS_Play"}));
}

// Each state value can be registered once; the second attempt returns false and is logged.
TEST_F(StageStateManagerTest, SecondStateForTheSameValueIsRefused) {
    engine::LogCapture capture;
    Add(StageState::SS_Play);
    EXPECT_FALSE(sm.AddState(std::make_unique<Journal>(sm, log, StageState::SS_Play)));
    EXPECT_TRUE(capture.Contains("StageStateManager.AddState() existState is SS_Play"));
}

TEST_F(StageStateManagerTest, TwoRequestsInOneFrameLogAndTheLatestWins) {
    engine::LogCapture capture;
    Add(StageState::SS_Init);
    Add(StageState::SS_Play);
    Add(StageState::SS_Option);
    sm.ChangeState(StageState::SS_Init);
    sm.Update();
    // Neither request touches the current state, which is why the log still names SS_Init. The
    // second replaces the first, and the next update goes straight to SS_Option.
    sm.ChangeState(StageState::SS_Play);
    sm.ChangeState(StageState::SS_Option);
    EXPECT_EQ(capture.Count("next state overrided: curState:SS_Init, next:SS_Play, new Next:SS_Option "), 1);
    sm.Update();
    EXPECT_EQ(sm.Current()->State(), StageState::SS_Option);
}

// Unlike ChangeState, ChangeStateRight does not wait for an update: End of the old state and Begin
// of the new one have both run when it returns.
TEST_F(StageStateManagerTest, ImmediateChangeRunsEndAndBeginInsideTheCaller) {
    Add(StageState::SS_Play);
    Add(StageState::SS_CheckLine);
    sm.ChangeState(StageState::SS_Play);
    sm.Update();
    // Removes the entry from beginning SS_Play, leaving only what the immediate change writes.
    log.clear();
    sm.ChangeStateRight(StageState::SS_CheckLine);
    EXPECT_EQ(log, (std::vector<std::string>{"end SS_Play", "begin SS_CheckLine"}));
    EXPECT_EQ(sm.Current()->State(), StageState::SS_CheckLine);
}

class RefusedImmediateChange : public StageStateManagerTest,
                               public ::testing::WithParamInterface<StageState> {};

// An immediate change would normally overtake a waiting request. When one of these four states is
// waiting, the call is refused and logged, SS_Play stays current, and the next update carries out
// the waiting change.
TEST_P(RefusedImmediateChange, PendingFailureTypeChangeIsNeverDisplaced) {
    engine::LogCapture capture;
    Add(StageState::SS_Play);
    Add(StageState::SS_CheckLine);
    // The parameter must differ from the two states above, as a second registration would be
    // refused.
    Add(GetParam());
    sm.ChangeState(StageState::SS_Play);
    sm.Update();
    sm.ChangeState(GetParam());
    sm.ChangeStateRight(StageState::SS_CheckLine);
    EXPECT_EQ(sm.Current()->State(), StageState::SS_Play);
    EXPECT_TRUE(capture.Contains(std::string("ChangeStateRight() curState:SS_Play, next state:") +
                                 ToString(GetParam()) + ", new Next:SS_CheckLine "));
    sm.Update();
    EXPECT_EQ(sm.Current()->State(), GetParam());
}
INSTANTIATE_TEST_SUITE_P(States, RefusedImmediateChange,
                         ::testing::Values(StageState::SS_Fail, StageState::SS_Continue,
                                           StageState::SS_GameOver, StageState::SS_End));

// A change to a state that was never registered still leaves the old one, so Current becomes null.
// The manager has to survive an update in that condition and accept a later request for a
// registered state.
TEST_F(StageStateManagerTest, UnregisteredStateLeavesNoCurrentState) {
    engine::LogCapture capture;
    Add(StageState::SS_Play);
    sm.ChangeState(StageState::SS_Play);
    sm.Update();
    sm.ChangeState(StageState::SS_LevelClear);
    sm.Update();
    EXPECT_EQ(sm.Current(), nullptr);
    EXPECT_TRUE(capture.Contains("stateList_.Find(SS_LevelClear) == null"));
    sm.Update();  // nothing to update, nothing breaks
    sm.ChangeState(StageState::SS_Play);
    sm.Update();
    EXPECT_EQ(sm.Current()->State(), StageState::SS_Play);
}

// The request made inside Begin must not be carried out in the same update. SS_CheckLine is still
// current after the first update, and SS_Play follows in the second.
TEST_F(StageStateManagerTest, RequestDuringBeginIsCarriedOutNextFrame) {
    Add(StageState::SS_Play);
    Journal* check = Add(StageState::SS_CheckLine);
    check->requestOnBegin = StageState::SS_Play;
    sm.ChangeState(StageState::SS_CheckLine);
    sm.Update();
    EXPECT_EQ(sm.Current()->State(), StageState::SS_CheckLine);
    sm.Update();
    EXPECT_EQ(sm.Current()->State(), StageState::SS_Play);
}

}  // namespace
