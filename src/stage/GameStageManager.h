#pragma once
// The stage's root: one per load of the stage scene. It owns everything of one game (the state
// machine, the row of buckets, the combo, the gold-ring generator, the items' effects, the level
// row in force and the running result) and advances the state machine every frame. The states
// and the input handlers are nested here, as they only make sense with their owner.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/LevelDifficulty.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "stage/Combo.h"
#include "stage/GoldTorusGenerator.h"
#include "stage/IStageInput.h"
#include "stage/InputData.h"
#include "stage/InputType.h"
#include "stage/PassiveSkillManager.h"
#include "stage/StageController.h"
#include "stage/StageReplay.h"
#include "stage/StageResultData.h"
#include "stage/StageStateManager.h"

namespace engine {
class GameObject;
}
class Bucket;
class Mover;
class LevelData;
class StageHost;
class StageTouchSensor;
class GameStageResourceManager;
class IStageUiCanvas;
class IStageBackgroundCanvas;
struct StageBoardLayout;
struct StageProgress;
struct StageSummary;

// Where the end state leaves to (GameStageManager::StateEnd::NextStep).
enum class StageNextStep : int { None = 0, MainMenuScene = 1, GameStageInit = 2, Finish = 3 };

class GameStageManager : public engine::Component, public StageController {
  public:
    class StateInit;
    class StatePlay;
    class StateLineCheck;
    class StateFail;
    class StateContinue;
    class StateGameOver;
    class StateOption;
    class StateEnd;
    class StageInputSwipe;
    class StageInputTouch;

    GameStageManager();
    ~GameStageManager() override;

    engine::WaitUntil WaitStageSeconds(float seconds) override;
    // StageController::ClockTime: the clock of the stage in play, or the engine's without one.
    static float CurrentClockTime();

    // ---- The input boundary: every input of the stage comes in here (the touch sensor's pointer,
    // the keys, the windows' buttons), is recorded with the game, and is applied. While a replay
    // plays, the player's input is refused and the replay's is applied instead.
    void ReceiveInput(const StageInput& input);
    // Plays a recorded game instead of taking the player's (set before the stage starts).
    void SetPlayback(std::shared_ptr<const StageReplay> replay);
    struct Playback {
        std::shared_ptr<const StageReplay> replay;
        size_t next = 0;     // the next frame to play
        bool held = false;   // paused by the viewer: the stage does not step
        bool ended = false;  // every frame played
        bool gameEnded = false;
        StageReplayResult played;
        std::string mismatch;  // where the played game differs from the recorded one; empty when equal
    };
    const Playback* playback() const { return playback_.get(); }
    void HoldPlayback(bool held) {
        if (playback_) playback_->held = held;
    }
    // The board as it stands: each column's rings and the mover's, by kind.
    StageBoardSnapshot BoardSnapshot() const;
    // The number of frames the game's recording holds so far (0 when none is recorded).
    size_t RecordedFrames() const { return recorder_ ? recorder_->FrameCount() : 0; }

    // References set by the scene builder.
    GameStageResourceManager* resourceManager = nullptr;
    engine::Template bucketPref;
    engine::GameObject* shareScreen_ = nullptr;
    // The screen (stage/StageScreen.h): the front and the background canvas, and the row flash's
    // template, whose object carries an IStageRowEffect.
    IStageUiCanvas* uiCanvas = nullptr;
    IStageBackgroundCanvas* bgUiCanvas = nullptr;
    StageTouchSensor* touchSensor = nullptr;
    Mover* mover_ = nullptr;
    engine::GameObject* board_ = nullptr;  // the buckets' parent, shared with the mover
    engine::Template fxRemoveLinePrefNew_;
    StageHost* host_ = nullptr;

    // Controller (state machine, board).
    StageState State() const override;
    InputType inputType() const { return inputType_; }
    void SetInputType(InputType type) { inputType_ = type; }
    float TorusHeight() const { return ConstDefine.torusHeight; }
    float Speed() const override;
    const LevelData* levelData() const override { return levelData_; }
    int ContinuePrice() const { return ConstDefine.continueCost; }
    void ChangeState(StageState ss) { stateManager_.ChangeState(ss); }
    void InitStateManager();
    void Init();
    void SetInputType();
    // The pointer handler of an input mode, for the touch sensor.
    std::unique_ptr<IStageInput> MakeInput(InputType type);
    void CreateBuckets(bool showEffect);
    void DestroyObjects();
    void ShowHideMoverAndBucket(bool show);
    float CalcBucketLeftPos() const;
    // What the screen is told (stage/StageScreen.h).
    StageBoardLayout BoardLayout() const;
    StageProgress Progress() const;
    StageSummary Summary() const;
    // The score log of the game in play (every board start and continue offer); empty without one.
    std::vector<StageResultData::ScoreLogEntry> ScoreLog() const;

    // Line check and removal.
    void CheckHorizontalLineThenChangeState() override;
    bool CheckBucketAligning() const;
    int CheckRemovableLine() const;
    // Every bucket holds a ring at `row` and they are all of one type (specials match any).
    bool IsRowRemovable(int row) const;
    // A row removal is running (its routine has not ended).
    bool RemovalRunning() const { return removalsRunning_ > 0; }
    int GetTorusTypeIdForCompare(int row) const;
    int GetTorusTypeOfRemoveLine(int row) const;
    void RemoveLine(int row, int lineCount);
    engine::Routine RemoveRoutine(int row, int lineCount);
    float GetScoreRemoveLine() const;
    bool CheckNextLevel() const;
    void LevelClear();

    // Flow: failure, buttons, end.
    void GameOver(GameOverReason reason, int bucketIndex) override;
    engine::Routine ShowFxFailedBucket(int bucketIndex);
    // The window was left (true) or came back (false); delivered by the engine in frame order.
    void OnApplicationPause(bool paused) override;
    // The application ends: a game waiting at the continue window is recorded as ended there.
    void OnApplicationQuit() override;
    // Records the game in the player's results (gold won, games played, bests, totals, quests and,
    // when `ranked`, the leaderboard) and saves. Once per game: a game recorded at the continue
    // window that goes on adds only what it gained since, and is ranked once.
    void RecordResult(bool ranked);
    void OnOptionButtonClick();
    void OnOptionWindowClosed();
    void OnContinueButtonClick();
    void OnContinuePanelCloseButtonClick();
    void OnNewButtonClick();
    void OnMainMenuButtonClick();
    void OnQuitButtonClick();
    void OnReadyButtonClick();
    // The front canvas's Ready in a game over: a fresh board in the same scene. False (and nothing
    // done) in any other state.
    bool NewBoardAfterGameOver();
    void NewGame();
    void ChangeStateToEnd(StageNextStep next);
    void ChangeSceneToMainMenu();
    void PlayBGM();
    void StopBGM();

    // What the rest of the stage reads.
    StageStateManager& stateManager() { return stateManager_; }
    const std::vector<Bucket*>& bucketList() const { return bucketList_; }
    Combo& comboScore() { return comboScore_; }
    const Combo& comboScore() const { return comboScore_; }
    PassiveSkillManager* passiveSkill() const override { return passiveSkill_.get(); }
    GoldTorusGenerator& goldTorusGenerator() { return goldTorusGenerator_; }
    StageResultData* stageData() const { return stageData_.get(); }
    int resultSerial() const { return resultSerial_; }
    void DropStageData() { stageData_.reset(); }
    bool doGame() const { return doGame_; }
    void SetDoGame(bool doGame) override { doGame_ = doGame; }
    LevelDifficulty CurrentLevelDifficulty() const override;

    // What the board's pieces ask and report (stage/StageController.h).
    Mover* BoardMover() const override { return mover_; }
    const engine::Sprite* TorusImage(int typeId) const override;
    bool GoldRingDue() override;
    void ColumnInDanger(int bucketIndex) override;
    void MoveRefused(int bucketIndex) override;
    void GoldRingCleared(int bucketIndex) override;
    void RingMoved(bool up) override;
    // The column of a world x when a bucket stands there, else -1.
    int BucketIndexAt(float worldX) const;
    Bucket* BucketAt(int index) const;
    // The column of the bucket the mover stands under (the nearest by place), -1 without a mover
    // or buckets.
    int MoverColumn() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ApplyInput(const StageInput& input);
    void NoteInput(const StageInput& input);
    void MoveMoverSideways(int direction);
    bool PlayerCanMove() const;
    void PauseGame();
    void ResumeGame();
    // Pays for the continue; false when the gold does not cover it (the game is over then).
    bool ContinueGame();
    uint32_t TakeStepUnits();
    void StepClock(uint32_t units);
    void BeginGame();
    void EndGame(bool finished);
    StageReplayResult MakeResult(bool finished) const;
    void PlayFrame();

    StageStateManager stateManager_;
    std::vector<Bucket*> bucketList_;
    Combo comboScore_{1.0f, 4.0f, 0.0f};
    std::unique_ptr<PassiveSkillManager> passiveSkill_;
    GoldTorusGenerator goldTorusGenerator_;
    InputType inputType_ = InputType::Swipe;
    std::unique_ptr<StageResultData> stageData_;
    const LevelData* levelData_ = nullptr;
    bool doGame_ = false;
    int resultSerial_ = 0;  // counts the result records made on this stage
    int removalsRunning_ = 0;

    // The stage clock: units of the game's clock (set by a replay at its start), units since the
    // stage began (the waits' clock, never set), the steps taken, the frame of the last step and the rounding
    // carried to the next.
    uint64_t gameUnits_ = 0;
    uint64_t runUnits_ = 0;
    int64_t stepCount_ = 0;
    int64_t stepFrame_ = -1;
    uint32_t lastStepUnits_ = 0;
    double stepCarry_ = 0.0;
    std::array<uint64_t, 64> runAtStep_{};  // runUnits_ after each of the last steps
    engine::RandomStream rings_;
    std::unique_ptr<StageReplayRecorder> recorder_;
    std::unique_ptr<Playback> playback_;
    static GameStageManager* current_;
};

// ---- States ---------------------------------------------------------------------------------

class GameStageManager::StateInit : public BaseState {
  public:
    explicit StateInit(GameStageManager* owner) : BaseState(owner, StageState::SS_Init) {}
    void Begin() override;
    void Update() override;
    void SetPassiveSkillManager();
};

class GameStageManager::StatePlay : public BaseState {
  public:
    explicit StatePlay(GameStageManager* owner) : BaseState(owner, StageState::SS_Play) {}
    void Begin() override;
    void Update() override;

  private:
    float prevUpdateTime_ = 0.0f;
};

class GameStageManager::StateLineCheck : public BaseState {
  public:
    StateLineCheck(GameStageManager* owner, bool remove, int removeIndex)
        : BaseState(owner, StageState::SS_CheckLine), Remove(remove), RemoveIndex(removeIndex) {}
    void Begin() override;
    void Update() override;

    bool Remove = false;
    int RemoveIndex = -1;
    int RemoveLineCount = 0;

  private:
    void FindAndRemove();
};

class GameStageManager::StateFail : public BaseState {
  public:
    explicit StateFail(GameStageManager* owner) : BaseState(owner, StageState::SS_Fail) {}
    void Begin() override;
};

class GameStageManager::StateContinue : public BaseState {
  public:
    explicit StateContinue(GameStageManager* owner) : BaseState(owner, StageState::SS_Continue) {}
    void Begin() override;
    void End() override;
};

class GameStageManager::StateGameOver : public BaseState {
  public:
    explicit StateGameOver(GameStageManager* owner) : BaseState(owner, StageState::SS_GameOver) {}
    void Begin() override;
};

class GameStageManager::StateOption : public BaseState {
  public:
    StateOption(GameStageManager* owner, StageState prev)
        : BaseState(owner, StageState::SS_Option), prevState(prev) {}
    void Begin() override;
    void End() override;
    void OnOptionWindowClosed();

    StageState prevState = StageState::SS_None;
};

class GameStageManager::StateEnd : public BaseState {
  public:
    using NextStep = StageNextStep;

    StateEnd(GameStageManager* owner, NextStep next) : BaseState(owner, StageState::SS_End), nextStep(next) {}
    void Begin() override;
    void Update() override;
    void End() override;

    NextStep nextStep = NextStep::None;
    // The game had ended when the end was asked for (it is ranked), rather than being left in play.
    bool leavesEndedGame = false;
};

// ---- Input handlers -------------------------------------------------------------------------

// Touch mode: press moves the mover under the column; release above the bucket base pulls the
// bucket's bottom ring down, release below it pushes the mover's top ring up.
class GameStageManager::StageInputTouch : public IStageInput {
  public:
    explicit StageInputTouch(GameStageManager* owner) : stageManager_(owner) {}
    void PointerDown(const StageInput& eventData) override;
    void PointerDrag(const StageInput& eventData) override;
    void PointerUp(const StageInput& eventData) override;

  private:
    GameStageManager* stageManager_;
};

// Swipe mode: press moves the mover, a sideways drag drags it column by column, a vertical swipe or
// a quick flick moves one ring on the pressed column.
class GameStageManager::StageInputSwipe : public IStageInput {
  public:
    enum class SwipeState : int { None = 0, Horizontal = 1, Vertical = 2, End = 3 };
    enum class InputDirection : int { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

    explicit StageInputSwipe(GameStageManager* owner);
    void PointerDown(const StageInput& eventData) override;
    void PointerDrag(const StageInput& eventData) override;
    void PointerUp(const StageInput& eventData) override;

    InputData GetInputData(const StageInput& eventData) const;
    void AddList(const InputData& input);
    void ClearList();
    float CheckSwipeState(engine::Vector3 pressPos, engine::Vector3 curPos);
    InputDirection CalcInputDirection() const;

    SwipeState State = SwipeState::None;
    int validTick = 250;
    float validSwipeDistance = 0.4f;
    const std::vector<InputData>& inputList() const { return inputList_; }

  private:
    GameStageManager* stageManager_;
    std::vector<InputData> inputList_;
};
