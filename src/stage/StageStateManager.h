#pragma once
// The stage's state machine: one state object per phase of a game. A requested change takes
// effect at the next update (End of the old state, Begin of the new one); an immediate change runs
// both at once inside the caller, unless a failure, continue, game over, pause or end is pending
// or has begun.

#include <memory>
#include <vector>

class GameStageManager;

enum class StageState : int {
    SS_None = 0,
    SS_Init = 1,
    SS_Play = 2,
    SS_CheckLine = 3,
    SS_LevelClear = 4,
    SS_Fail = 5,
    SS_Continue = 6,
    SS_GameOver = 7,
    SS_Option = 8,
    SS_End = 9,
};

const char* ToString(StageState state);

// A phase of the game. Each subclass overrides only what it needs.
class BaseState {
  public:
    BaseState(GameStageManager* owner, StageState state) : owner_(owner), state_(state) {}
    virtual ~BaseState() = default;
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

    StageState State() const { return state_; }

    virtual void Begin() {}
    virtual void Update() {}
    virtual void End() {}

  protected:
    GameStageManager* owner_;

  private:
    StageState state_;
};

class StageStateManager {
  public:
    bool AddState(std::unique_ptr<BaseState> state);
    BaseState* FindState(StageState ss) const;
    void ChangeState(StageState ss);
    // Refused (and logged) while a failure, continue, game over, pause or end is pending or current.
    void ChangeStateRight(StageState ss);
    // A failure, continue, game over, pause or end: states an immediate change never replaces.
    static bool EndingOrPausing(StageState ss);
    void Update() { UpdateProcess(); }
    void UpdateProcess();

    BaseState* Current() const { return current_; }
    StageState Next() const { return next_; }

  private:
    const char* CurrentName() const;

    std::vector<std::unique_ptr<BaseState>> stateList_;
    BaseState* current_ = nullptr;
    StageState next_ = StageState::SS_None;
};
