/*
 * Drives one torus-stacking stage from its first frame to its recorded end. Update turns frame
 * time into whole clock units, steps the stage clock and then the state machine; a replay takes
 * the same path with its stored units and inputs in place of the live ones. Player actions meet in
 * ApplyInput, which notes them for the recorder and turns them into moves or state changes. Row
 * checks, removals and failures read the bucket list and write to the stage data, which
 * RecordResult later carries over to the host. The waits of its routines count stage steps, so
 * recorded and replayed games keep the same timing.
 */
#include "stage/GameStageManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/ItemData.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "stage/Bucket.h"
#include "stage/GameStageResourceManager.h"
#include "stage/Mover.h"
#include "stage/StageHost.h"
#include "stage/StageScreen.h"
#include "stage/StageTouchSensor.h"
#include "stage/Torus.h"

const StageConstants StageController::ConstDefine;
GameStageManager* GameStageManager::current_ = nullptr;

namespace {
// The rings' stream of the game in play; the shared generator until a game forks its own.
engine::RandomStream* g_rings = nullptr;
}  // namespace

// Rings drawn through here come from the game's own stream once BeginGame has set it, so the same
// starting state gives the same rings. Before that the shared generator answers. The upper bound
// is exclusive.
int StageController::StageRandomRange(int minInclusive, int maxExclusive) {
    return g_rings ? g_rings->Range(minInclusive, maxExclusive)
                   : engine::Random::Range(minInclusive, maxExclusive);
}

float StageController::ClockTime() {
    return GameStageManager::CurrentClockTime();
}

// The division is done in double before narrowing to float, so a large unit count loses no more
// precision than the final float must. With no stage alive the engine's game time stands in.
float GameStageManager::CurrentClockTime() {
    if (!current_) return static_cast<float>(engine::Time::GameTime());
    return static_cast<float>(static_cast<double>(current_->gameUnits_) / kStageStepUnitsPerSecond);
}

GameStageManager::GameStageManager() {
    current_ = this;
}

// Both globals are cleared only if they still point at this object: a newer stage may have taken
// them over, and its clock and ring stream must stay in place. Left set, g_rings would point into
// a destroyed member.
GameStageManager::~GameStageManager() {
    if (current_ == this) current_ = nullptr;
    if (g_rings == &rings_) g_rings = nullptr;
}

// Builds a wait measured in stage units instead of engine time, so it stands still while a
// playback is held. The condition captures this, so it must not be polled after the manager is
// gone. Even zero seconds needs one step beyond the starting one.
engine::WaitUntil GameStageManager::WaitStageSeconds(float seconds) {
    // The wait counts from this frame's step: the one just taken, or the one still to come when it
    // began before the stage stepped (in the frame's input). Its start is looked up in the steps'
    // history at the first look, a frame later.
    struct Wait {
        int64_t startStep = 0;
        uint64_t length = 0;
        bool latched = false;
        uint64_t base = 0;
    };
    // The condition may be copied, so its state sits behind a shared pointer and every copy sees
    // the same latch.
    auto wait = std::make_shared<Wait>();
    // If the stage has already stepped in this frame the wait starts at that step, otherwise at
    // the next. With stepCount_ at 100 that gives 100 or 101.
    wait->startStep = stepFrame_ == engine::Time::FrameCount() ? stepCount_ : stepCount_ + 1;
    wait->length = static_cast<uint64_t>(std::llround(std::max(0.0f, seconds) * kStageStepUnitsPerSecond));
    return engine::WaitUntil{[this, wait] {
        // Looks made before the stage has stepped in the current frame answer false, so a wait
        // ends only in a frame whose step has been counted.
        if (stepCount_ < wait->startStep || stepFrame_ != engine::Time::FrameCount()) return false;
        if (!wait->latched) {
            wait->latched = true;
            // runAtStep_ is a ring buffer indexed by step number modulo its size. The start is
            // read from it only while it is recent enough not to have been overwritten; otherwise
            // the wait counts from the present total.
            wait->base = stepCount_ - wait->startStep < static_cast<int64_t>(runAtStep_.size())
                             ? runAtStep_[static_cast<size_t>(wait->startStep) % runAtStep_.size()]
                             : runUnits_;
        }
        // One unit of slack: a window of steps rounded to units may come one short of its seconds.
        return stepCount_ > wait->startStep && runUnits_ + 1 >= wait->base + wait->length;
    }};
}

// Rounds frame time to whole units and carries the remainder into the next frame, so rounding does
// not add up to drift. Two frames worth 2.4 units each give 2 with 0.4 carried, then 2.8 rounded
// to 3 with -0.2 carried. The result is held at zero or above before the unsigned cast.
uint32_t GameStageManager::TakeStepUnits() {
    const double want =
        stepCarry_ + static_cast<double>(engine::Time::DeltaTime()) * kStageStepUnitsPerSecond;
    const double units = std::max(0.0, std::floor(want + 0.5));
    stepCarry_ = want - units;
    return static_cast<uint32_t>(units);
}

// Keeps two totals: gameUnits_ is the stage's clock and may be set back by a replay's start, while
// runUnits_ only grows here and is what waits measure. The count goes up before the history is
// written, so the slot for a step holds the total after that step.
void GameStageManager::StepClock(uint32_t units) {
    gameUnits_ += units;
    runUnits_ += units;
    ++stepCount_;
    stepFrame_ = engine::Time::FrameCount();
    lastStepUnits_ = units;
    runAtStep_[static_cast<size_t>(stepCount_) % runAtStep_.size()] = runUnits_;
}

const engine::Sprite* GameStageManager::TorusImage(int typeId) const {
    return resourceManager ? &resourceManager->GetTorusImage(typeId) : nullptr;
}

bool GameStageManager::GoldRingDue() {
    return goldTorusGenerator_.IsGoldGeneratable();
}

void GameStageManager::ColumnInDanger(int bucketIndex) {
    if (uiCanvas) uiCanvas->ColumnInDanger(bucketIndex);
}

void GameStageManager::MoveRefused(int bucketIndex) {
    if (uiCanvas) uiCanvas->MoveRefused(bucketIndex);
}

// The gold goes into the stage data alone, as the base amount times the difficulty's numeric
// value; a base of 2 at value 3 adds 6. The player's balance changes later, in RecordResult.
void GameStageManager::GoldRingCleared(int bucketIndex) {
    const int difficulty = static_cast<int>(CurrentLevelDifficulty());
    if (stageData_) stageData_->AddGainGold(ConstDefine.gainGoldByTorus * difficulty);
    if (uiCanvas) uiCanvas->GoldRingCollected(bucketIndex);
}

void GameStageManager::RingMoved(bool up) {
    if (host_) host_->PlaySound(up ? StageSound::Tock : StageSound::Tick);
}

void GameStageManager::Awake() {
    current_ = this;
    // One finger drives the stage; the engine's pointer routing follows a single pointer, so there
    // is no multi-touch to switch off here.
    if (!host_) host_ = StageHost::Default();
}

// The states must exist before Init asks for SS_Init. The swipe input set here is a starting
// value: Init calls SetInputType, which replaces it with the host's choice.
void GameStageManager::Start() {
    if (shareScreen_) shareScreen_->SetActive(false);
    InitStateManager();
    inputType_ = InputType::Swipe;
    if (touchSensor) {
        touchSensor->SetInput(MakeInput(inputType_));
        touchSensor->SetReceiver([this](const StageInput& in) { ReceiveInput(in); });
    }
    Init();
}

// The clock steps before the states run, so they see this frame's time. It also steps while
// doGame_ is false, which lets waiting routines go on although the states stand still.
void GameStageManager::Update() {
    if (playback_) {
        PlayFrame();
        return;
    }
    const uint32_t units = TakeStepUnits();
    StepClock(units);
    if (recorder_) recorder_->Step(units);
    if (!doGame_) return;
    stateManager_.Update();
    if (bgUiCanvas) bgUiCanvas->UpdateUI(Progress());
}

StageBoardLayout GameStageManager::BoardLayout() const {
    StageBoardLayout board;
    board.bestScore = host_ ? host_->GetHighScoreByDifficulty() : 0;
    board.bucketLeft = CalcBucketLeftPos();
    board.moverCapacity = mover_ ? mover_->Capacity() : 0;
    // The count is capped at kStageMaxColumns because the positions below go into a fixed-size
    // array; buckets beyond the cap are left out.
    board.columns = std::min(static_cast<int>(bucketList_.size()), kStageMaxColumns);
    for (int i = 0; i < board.columns; ++i)
        board.bucketX[static_cast<size_t>(i)] = bucketList_[static_cast<size_t>(i)]->transform().Position().x;
    return board;
}

StageProgress GameStageManager::Progress() const {
    StageProgress p;
    if (stageData_) {
        p.score = stageData_->Score;
        p.lines = stageData_->Lines;
    }
    p.xScore = comboScore_.xScore();
    // The level comes from the stage data once that is above zero, then from the level row, and is
    // 1 when neither exists.
    p.level = stageData_ && stageData_->Level > 0 ? stageData_->Level : (levelData_ ? levelData_->level_ : 1);
    p.lineGoal = levelData_ ? levelData_->lines_ : 0;
    p.gold = host_ ? host_->GoldBalance() : -1;
    // Until the game's record pays it, the game's gold is not in the balance yet.
    if (stageData_) p.unpaidGold = stageData_->GainGold - stageData_->RecordedGold;
    p.moverCapacity = mover_ ? mover_->Capacity() : 0;
    p.columns = std::min(static_cast<int>(bucketList_.size()), kStageMaxColumns);
    for (int i = 0; i < p.columns; ++i)
        p.columnRings[static_cast<size_t>(i)] = bucketList_[static_cast<size_t>(i)]->Count();
    return p;
}

std::vector<StageResultData::ScoreLogEntry> GameStageManager::ScoreLog() const {
    return stageData_ ? stageData_->ScoreLog() : std::vector<StageResultData::ScoreLogEntry>{};
}

StageSummary GameStageManager::Summary() const {
    StageSummary s;
    if (stageData_) {
        s.score = stageData_->Score;
        s.level = stageData_->Level;
        s.gainGold = stageData_->GainGold;
        s.continueCount = stageData_->ContinueCount;
        s.playTime = stageData_->GetPlayTimeToString();
    }
    // Once the game is recorded the records hold it: the bests from before it are the ones kept.
    const bool recorded = stageData_ && stageData_->Recorded;
    // After RecordResult the host's best may already include this game, so asking it again could
    // compare the score with itself. BestBefore and TopBestBefore were taken just before the first
    // record.
    s.bestScore = recorded ? stageData_->BestBefore : host_ ? host_->GetHighScoreByDifficulty() : 0;
    s.topBestScore = recorded ? stageData_->TopBestBefore : host_ ? host_->GetBestScore() : 0;
    s.continuePrice = ContinuePrice();
    s.gold = host_ ? host_->GoldBalance() : -1;
    s.difficulty = static_cast<int>(CurrentLevelDifficulty());
    return s;
}

// Plays one recorded frame per call. Inputs not marked late go in before the clock steps, late
// ones after the states have run, matching the side of the step on which NoteInput saw them.
// Moving a late input forward would let it act one state update too early.
void GameStageManager::PlayFrame() {
    Playback& pb = *playback_;
    // While held, neither the clock nor the states advance, so waits of the stage stay open too.
    if (pb.held || pb.ended) return;
    const StageReplay& rp = *pb.replay;
    // The comparison comes in the call after the last frame. If the game did not end by itself
    // within the frames, its result is taken here as unfinished; otherwise the one EndGame stored
    // is used.
    if (pb.next >= rp.frames.size()) {
        pb.ended = true;
        if (!pb.gameEnded) pb.played = MakeResult(false);
        pb.mismatch = CompareStageReplayResult(rp.result, pb.played);
        return;
    }
    const StageReplayFrame& frame = rp.frames[pb.next++];
    for (const StageInput& in : frame.inputs) {
        if (!in.late) ApplyInput(in);
    }
    StepClock(frame.stepUnits);
    if (doGame_) {
        stateManager_.Update();
        if (bgUiCanvas) bgUiCanvas->UpdateUI(Progress());
    }
    for (const StageInput& in : frame.inputs) {
        if (in.late) ApplyInput(in);
    }
}

// Any earlier playback is dropped first, and a null replay returns the stage to live play. Set it
// before BeginGame runs, since that is where the replay's clock and ring state are taken.
void GameStageManager::SetPlayback(std::shared_ptr<const StageReplay> replay) {
    playback_.reset();
    if (!replay) return;
    playback_ = std::make_unique<Playback>();
    playback_->replay = std::move(replay);
}

// ---- The input boundary ---------------------------------------------------------------------

void GameStageManager::ReceiveInput(const StageInput& input) {
    // A watched game plays its own inputs; the viewer's fingers and keys do not reach it.
    if (playback_) return;
    ApplyInput(input);
}

// The flag tells the recorder whether the stage had already stepped in this frame, which PlayFrame
// needs to put the input back on the right side of the step.
void GameStageManager::NoteInput(const StageInput& input) {
    if (recorder_) recorder_->Input(input, stepFrame_ == engine::Time::FrameCount());
}

// Live and replayed inputs both act through this switch, so a rule added here holds for both. Most
// inputs are noted before they act; a continue is noted afterwards because its outcome decides
// what is recorded.
void GameStageManager::ApplyInput(const StageInput& input) {
    switch (input.kind) {
        case StageInputKind::PointerDown:
        case StageInputKind::PointerDrag:
        case StageInputKind::PointerUp:
            NoteInput(input);
            if (touchSensor) touchSensor->Apply(input);
            break;
        case StageInputKind::MoveLeft:
        case StageInputKind::MoveRight:
            NoteInput(input);
            // Left is -1 and right is 1, the sign MoveMoverSideways uses to measure distances.
            MoveMoverSideways(input.kind == StageInputKind::MoveLeft ? -1 : 1);
            break;
        case StageInputKind::PullDown:
        case StageInputKind::PushUp:
            NoteInput(input);
            if (!PlayerCanMove()) break;
            // Keyboard pulls and pushes have no pointer position, so they go to the bucket nearest
            // the mover.
            if (Bucket* bucket = BucketAt(MoverColumn())) {
                if (input.kind == StageInputKind::PullDown) {
                    bucket->GestureDown();
                } else {
                    bucket->GestureUp();
                }
            }
            break;
        case StageInputKind::Pause:
            NoteInput(input);
            PauseGame();
            break;
        case StageInputKind::Resume:
            NoteInput(input);
            // The viewer's screen closes the pause panel the recorded player closed.
            if (playback_ && uiCanvas) uiCanvas->ShowHidePausePanel(false);
            ResumeGame();
            break;
        case StageInputKind::Continue:
        case StageInputKind::Decline: {
            if (input.kind == StageInputKind::Decline) {
                NoteInput(input);
                ChangeState(StageState::SS_GameOver);
                break;
            }
            // A continue the gold did not cover ends the game as a declined one does.
            const bool paid = ContinueGame();
            NoteInput(StageInput{paid ? StageInputKind::Continue : StageInputKind::Decline});
            break;
        }
        case StageInputKind::Quit:
            NoteInput(input);
            // In live play the button methods ask for the end state themselves and note the quit;
            // here only a playback acts on it, with the Finish step.
            if (playback_) ChangeStateToEnd(StageNextStep::Finish);
            break;
    }
}

// Moves are allowed during play and also while lines are being checked, so the player is not
// locked out during a removal. Every other state refuses them.
bool GameStageManager::PlayerCanMove() const {
    if (!mover_) return false;
    const StageState s = State();
    return s == StageState::SS_Play || s == StageState::SS_CheckLine;
}

void GameStageManager::MoveMoverSideways(int direction) {
    if (!PlayerCanMove()) return;
    const float x = mover_->transform().LocalPosition().x;
    // Buckets stand right and left of the first one by turns, so the neighbour is found by place.
    Bucket* next = nullptr;
    float nextDist = std::numeric_limits<float>::max();
    for (Bucket* bucket : bucketList_) {
        // Multiplying by the direction makes distances on the wanted side positive. With the mover
        // at 0, buckets at 0, 1, -1 and 2 and a direction of 1, d is 0, 1, -1 and 2: the threshold
        // drops the mover's own column and the bucket at 1 wins. At the edge none qualifies and
        // nothing moves.
        const float d = (bucket->transform().LocalPosition().x - x) * static_cast<float>(direction);
        if (d > 1e-3f && d < nextDist) {
            nextDist = d;
            next = bucket;
        }
    }
    if (next) next->ShiftMover();
}

// ---- A game's start and end, recorded -------------------------------------------------------

void GameStageManager::BeginGame() {
    // From here StageRandomRange draws from this stage's stream, so no ring may be drawn before
    // the stream is seeded or restored below.
    g_rings = &rings_;
    // A new game starts without the last one's multiplier and gold-ring time (they used to carry
    // over into the next game on the same stage), so a game is the same played after any other.
    comboScore_.SetValue(0.0f);
    goldTorusGenerator_.ResetPlaySec();
    if (playback_) {
        // The clock stands where it stood when the game began, so a replay's times are the same floats.
        gameUnits_ = playback_->replay->header.clockUnits;
        if (!rings_.SetState(playback_->replay->header.ringState))
            engine::Log::Error("GameStageManager: the replay's ring state is empty; its rings will differ");
        return;
    }
    recorder_.reset();
    const StageGameStart start = host_ ? host_->NextGameStart() : StageGameStart{};
    StageReplayHeader header;
    // A given seed fixes the whole ring stream, so two games started with the same seed draw from
    // the same sequence.
    if (start.seed) {
        rings_.Seed(*start.seed);
    } else {
        // The game's own copy of the shared stream, which jumps on so the next game differs.
        engine::RandomStream& shared = engine::Random::Shared();
        rings_ = shared;
        shared.Jump();
    }
    header.rules = StageRulesVersion();
    header.clockUnits = gameUnits_;
    // The state must be taken after seeding and before the first draw; taken later, a replay would
    // start some rings into the sequence.
    header.ringState = rings_.GetState();
    header.seed = start.seed.value_or(0);
    header.daily = start.daily;
    header.startedUnix = start.unixTime;
    // The input settings and items are stored with the game because they belong to its conditions
    // and may differ when it is watched.
    if (host_) {
        header.build = host_->BuildName();
        header.tablesHash = host_->TablesHash();
        header.difficulty = static_cast<int>(host_->CurrentLevelDifficulty());
        for (const ItemData* item : host_->SelectedItemList()) {
            if (item) header.itemIds.push_back(item->itemId_);
        }
        header.inputType = static_cast<int>(host_->UseSwipe() ? InputType::Swipe : InputType::Touch);
        header.swipeDistance = host_->SwipeDistance();
        header.flickSensitivity = host_->FlickSensitivity();
    }
    // The last step's units are handed over because that step was taken before this recorder
    // existed.
    recorder_ = std::make_unique<StageReplayRecorder>(std::move(header), lastStepUnits_);
}

// Rings are listed per bucket in the order of its own list, with -1 for a null entry, so a
// replay's final board can be compared position by position.
StageBoardSnapshot GameStageManager::BoardSnapshot() const {
    StageBoardSnapshot board;
    for (const Bucket* bucket : bucketList_) {
        std::vector<int>& column = board.buckets.emplace_back();
        for (const Torus* torus : bucket->torusList()) column.push_back(torus ? torus->TypeId() : -1);
    }
    if (mover_) {
        for (const Torus* torus : mover_->torusStack()) board.mover.push_back(torus ? torus->TypeId() : -1);
    }
    return board;
}

// Without stage data the numbers keep their defaults, but the board is still captured.
StageReplayResult GameStageManager::MakeResult(bool finished) const {
    StageReplayResult r;
    if (const StageResultData* d = stageData_.get()) {
        r.score = d->Score;
        r.level = d->Level;
        r.totalLines = d->TotalLines;
        r.gold = d->GainGold;
        r.continues = d->ContinueCount;
        r.playSeconds = d->PlaySeconds;
    }
    r.finished = finished;
    r.board = BoardSnapshot();
    return r;
}

// Acts once per game: a playback is guarded by gameEnded, a live game by the recorder being gone
// after the first call. The result must be taken while the board and stage data still exist.
void GameStageManager::EndGame(bool finished) {
    if (playback_) {
        if (playback_->gameEnded) return;
        playback_->gameEnded = true;
        playback_->played = MakeResult(finished);
        return;
    }
    if (!recorder_) return;
    StageReplay replay = recorder_->Finish(MakeResult(finished));
    // Dropped before the host is called, so an EndGame reached from the host finds nothing left to
    // finish.
    recorder_.reset();
    if (host_) host_->GameRecorded(replay);
}

// ---- Controller -----------------------------------------------------------------------------

StageState GameStageManager::State() const {
    const BaseState* current = stateManager_.Current();
    return current ? current->State() : StageState::SS_None;
}

float GameStageManager::Speed() const {
    return levelData_ ? ConstDefine.torusSpeedBase * levelData_->xSpeed_ : 0.0f;
}

LevelDifficulty GameStageManager::CurrentLevelDifficulty() const {
    return host_ ? host_->CurrentLevelDifficulty() : LevelDifficulty::Easy;
}

void GameStageManager::InitStateManager() {
    stateManager_.AddState(std::make_unique<StateInit>(this));
    stateManager_.AddState(std::make_unique<StatePlay>(this));
    stateManager_.AddState(std::make_unique<StateLineCheck>(this, false, -1));
    stateManager_.AddState(std::make_unique<StateFail>(this));
    stateManager_.AddState(std::make_unique<StateContinue>(this));
    stateManager_.AddState(std::make_unique<StateGameOver>(this));
    stateManager_.AddState(std::make_unique<StateOption>(this, StageState::SS_None));
    stateManager_.AddState(std::make_unique<StateEnd>(this, StateEnd::NextStep::None));
    // The screen gets plain pointers to states that the state manager owns, so they are usable
    // only as long as that manager keeps them.
    if (uiCanvas) {
        uiCanvas->SetContinueState(
            dynamic_cast<StateContinue*>(stateManager_.FindState(StageState::SS_Continue)));
        uiCanvas->SetGameOverState(
            dynamic_cast<StateGameOver*>(stateManager_.FindState(StageState::SS_GameOver)));
    }
}

void GameStageManager::Init() {
    SetInputType();
    ChangeState(StageState::SS_Init);
    doGame_ = true;
}

void GameStageManager::SetInputType() {
    if (!touchSensor) return;
    const bool useSwipe = host_ ? host_->UseSwipe() : true;
    touchSensor->SetInput(MakeInput(useSwipe ? InputType::Swipe : InputType::Touch));
}

std::unique_ptr<IStageInput> GameStageManager::MakeInput(InputType type) {
    switch (type) {
        case InputType::Swipe:
            return std::make_unique<StageInputSwipe>(this);
        case InputType::Touch:
            return std::make_unique<StageInputTouch>(this);
    }
    return nullptr;
}

// Adds only the missing buckets, so it can be called again when a level widens the board: with 3
// standing and a bucketCount_ of 5 it makes ids 3 and 4. Standing buckets are untouched, and a
// lower count removes none.
void GameStageManager::CreateBuckets(bool /*showEffect*/) {
    if (!levelData_) return;
    engine::GameObject* parent = board_;
    while (static_cast<int>(bucketList_.size()) < levelData_->bucketCount_) {
        const int i = static_cast<int>(bucketList_.size());
        engine::GameObject* obj =
            bucketPref.Instantiate(parent, {ConstDefine.GetBucketPosX(i), ConstDefine.bucketPosY(), 0.0f});
        Bucket* bucket = obj ? obj->GetComponent<Bucket>() : nullptr;
        if (!bucket) {
            engine::Log::Error("GameStageManager.CreateBuckets() the bucket template has no Bucket");
            // An object without a Bucket is destroyed at once, since it is not in the list and
            // DestroyObjects would not find it. Buckets made before it stay.
            if (obj) engine::GameObject::Destroy(obj);
            return;
        }
        bucket->Init(this, levelData_->bucketCapacity_);
        // The id equals the bucket's index in bucketList_, which lookups by index such as BucketAt
        // rely on.
        bucket->Id = i;
        bucketList_.push_back(bucket);
    }
}

// The mover loses its rings but stays for the next board, while the buckets go entirely. The list
// is cleared so that no pointer to a destroyed bucket is used afterwards.
void GameStageManager::DestroyObjects() {
    if (mover_) mover_->DestroyTorus();
    for (Bucket* bucket : bucketList_) {
        bucket->DestroyTorus();
        engine::GameObject::Destroy(&bucket->gameObject());
    }
    bucketList_.clear();
}

void GameStageManager::ShowHideMoverAndBucket(bool show) {
    if (mover_) mover_->gameObject().SetActive(show);
    for (Bucket* bucket : bucketList_) bucket->gameObject().SetActive(show);
}

// Gives the centre of the leftmost column of a board centred on zero: 5 columns of width 2 give
// -(4 * 2 * 0.5) = -4. It uses the level row's count, not the buckets present, so it needs
// levelData_ to mean anything.
float GameStageManager::CalcBucketLeftPos() const {
    const int n = levelData_ ? levelData_->bucketCount_ : 0;
    return -(static_cast<float>(n - 1) * ConstDefine.bucketWidth * 0.5f);
}

int GameStageManager::BucketIndexAt(float worldX) const {
    const int index = ConstDefine.GetBucketIndex(worldX);
    return (index >= 0 && index < static_cast<int>(bucketList_.size())) ? index : -1;
}

Bucket* GameStageManager::BucketAt(int index) const {
    if (index < 0 || index >= static_cast<int>(bucketList_.size())) return nullptr;
    return bucketList_[static_cast<size_t>(index)];
}

// Picks the nearest bucket by position, so a mover between two columns still has one. On a tie the
// lower index stays, as the comparison is strict. It gives -1 without a mover or buckets.
int GameStageManager::MoverColumn() const {
    if (!mover_) return -1;
    const float x = mover_->transform().LocalPosition().x;
    int best = -1;
    float bestDist = 0.0f;
    for (size_t i = 0; i < bucketList_.size(); ++i) {
        const float d = std::fabs(bucketList_[i]->transform().LocalPosition().x - x);
        if (best < 0 || d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// ---- Line check and removal -----------------------------------------------------------------

void GameStageManager::CheckHorizontalLineThenChangeState() {
    // While any bucket is aligning its rings are still settling, so the check is left for a later
    // call.
    if (CheckBucketAligning()) return;
    if (CheckRemovableLine() == -1) return;
    stateManager_.ChangeStateRight(StageState::SS_CheckLine);
}

bool GameStageManager::CheckBucketAligning() const {
    for (const Bucket* bucket : bucketList_) {
        if (bucket->IsAligning) return true;
    }
    return false;
}

// The first id that is not the special one becomes the row's reference, since special rings match
// every colour. An empty place (-1) met first is returned as well and marks the row incomplete.
// With S as special, S, 2, 2 gives 2; S, -1, 2 gives -1; S, S, S gives S.
int GameStageManager::GetTorusTypeIdForCompare(int row) const {
    for (const Bucket* bucket : bucketList_) {
        const int id = bucket->GetTorusTypeId(row);
        if (id != ConstDefine.specialTorusId) return id;
    }
    return bucketList_.empty() ? -1 : ConstDefine.specialTorusId;
}

// Finds the lowest complete row of one colour, or -1. With S as special, row 0 of 1, 2, 1 fails at
// its second column; row 1 of 3, S, 3 matches and 1 is returned. The search ends at the first
// incomplete row it meets, which relies on columns having no gaps.
int GameStageManager::CheckRemovableLine() const {
    for (int row = 0;; ++row) {
        const int ref = GetTorusTypeIdForCompare(row);
        if (ref == -1) return -1;
        bool match = true;
        for (const Bucket* bucket : bucketList_) {
            const int id = bucket->GetTorusTypeId(row);
            if (id == -1) return -1;  // an incomplete row: no higher row can be complete either
            if (id != ref && id != ConstDefine.specialTorusId) {
                match = false;
                break;
            }
        }
        if (match) return row;
    }
}

// Applies the same match rule to one known row, so a change to what counts as a match must be made
// here and in CheckRemovableLine alike.
bool GameStageManager::IsRowRemovable(int row) const {
    const int ref = GetTorusTypeIdForCompare(row);
    if (ref == -1) return false;
    for (const Bucket* bucket : bucketList_) {
        const int id = bucket->GetTorusTypeId(row);
        if (id == -1 || (id != ref && id != ConstDefine.specialTorusId)) return false;
    }
    return true;
}

// Looks for the colour to show and skips special rings. A full row of nothing but special rings
// gives the special id.
int GameStageManager::GetTorusTypeOfRemoveLine(int row) const {
    int type = -1;
    for (const Bucket* bucket : bucketList_) {
        type = bucket->GetTorusTypeId(row);
        if (type == -1) continue;
        if (type != ConstDefine.specialTorusId) return type;
    }
    return type;
}

void GameStageManager::RemoveLine(int row, int lineCount) {
    if (uiCanvas) uiCanvas->RemoveMultiLine(lineCount);
    StartRoutine(RemoveRoutine(row, lineCount));
}

engine::Routine GameStageManager::RemoveRoutine(int row, int lineCount) {
    // One removal at a time: the line check waits for a running one instead of finding its row
    // again (its rings stay on the board for the first half second). The guard lives in the
    // routine's frame, so a routine stopped early also counts as ended.
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(removalsRunning_);
    const float h = ConstDefine.torusHeight;
    const float worldPosY = ConstDefine.bucketPosY() + h * static_cast<float>(row) + h / 2.0f;

    if (fxRemoveLinePrefNew_.IsValid()) {
        if (engine::GameObject* fx = fxRemoveLinePrefNew_.Instantiate(nullptr)) {
            // The effect stands at the middle of the row: the board's base plus row times the ring
            // height plus half a height.
            fx->transform().SetPosition({0.0f, worldPosY, ConstDefine.fxPosZGainGold});
            if (auto* match = fx->GetComponent<IStageRowEffect>()) {
                match->Init();
                match->Play();
            }
        }
    }
    co_await WaitStageSeconds(0.5f);

    // The row is removed and paid only if it is still a row of one colour.
    if (!IsRowRemovable(row)) {
        engine::Log::Info(fmt::format("GameStageManager.RemoveRoutine() row {} is no longer removable", row));
        // Clearing Remove tells the line check that this removal is over; each way out of the
        // routine does so, or the check would go on waiting.
        if (auto* check = dynamic_cast<StateLineCheck*>(stateManager_.Current())) check->Remove = false;
        co_return;
    }
    const int typeId = GetTorusTypeOfRemoveLine(row);
    // The loop runs over a copy of the list, so it holds even if a RemoveAt leads to a change of
    // bucketList_.
    for (Bucket* bucket : std::vector<Bucket*>(bucketList_)) bucket->RemoveAt(row);

    StageResultData* result = stageData_.get();
    const int chainBonus = lineCount == 2   ? ConstDefine.scoreDouble
                           : lineCount == 3 ? ConstDefine.scoreTriple
                           : lineCount >= 4 ? ConstDefine.scoreQuater
                                            : 0;
    // The chain bonus is a flat amount, added outside the combo multiplier.
    if (result && chainBonus > 0) result->AddScore(chainBonus);

    const float multiplier = comboScore_.xScore();
    // The row's score grows with lineCount: a base of 75, a lineCount of 2 and a multiplier of 1.5
    // give 225, and the chain bonus comes on top. The product is cut down to a whole number.
    const float rowScore = GetScoreRemoveLine() * static_cast<float>(lineCount);
    const int scoreValue = static_cast<int>(rowScore * multiplier);
    if (result) {
        result->AddScore(scoreValue);
        result->AddLines(lineCount);
    }
    if (uiCanvas) {
        RowScore shown;
        shown.row = row;
        shown.torusTypeId = typeId;
        if (resourceManager) shown.color = resourceManager->GetTorusColor(typeId);
        shown.score = scoreValue;
        shown.xScore = multiplier;
        shown.worldPosY = worldPosY;
        uiCanvas->ShowFxAddScore(shown);
        // The bonus as a number of its own: what the screen shows adds up to what the score gains.
        if (chainBonus > 0) uiCanvas->ShowChainBonus(chainBonus, worldPosY);
    }
    // Raised after scoring, so this row is paid with the earlier multiplier and the next one gains
    // from it.
    comboScore_.AddXScore(Combo::addValue_);

    co_await WaitStageSeconds(0.5f);
    if (auto* check = dynamic_cast<StateLineCheck*>(stateManager_.Current())) check->Remove = false;
}

// The value of one full row: 10 points per ring, 5 buckets and an xScore_ of 1.5 give 75. It
// follows the level's bucket count, so a special ring pays like any other.
float GameStageManager::GetScoreRemoveLine() const {
    if (!levelData_) return 0.0f;
    return levelData_->xScore_ * static_cast<float>(levelData_->scorePerTorus_ * levelData_->bucketCount_);
}

bool GameStageManager::CheckNextLevel() const {
    return stageData_ && levelData_ && stageData_->Lines >= levelData_->lines_;
}

void GameStageManager::LevelClear() {
    if (!stageData_) return;
    // Lines counts within the current level, so a surplus is not carried over: 12 lines against a
    // goal of 10 still start the next level at 0.
    stageData_->Lines = 0;
    stageData_->Level += 1;
    const LevelData* next =
        host_ ? host_->GetLevelData(CurrentLevelDifficulty(), stageData_->Level) : nullptr;
    if (!next) {
        // A broken level table keeps the game on the row it has.
        engine::Log::Error(fmt::format("GameStageManager.LevelClear() no level row for {} level {}",
                                       ToString(CurrentLevelDifficulty()), stageData_->Level));
        return;
    }
    // Replaced before the screens are reset, because BoardLayout reads the new row's bucket count
    // for the left edge.
    levelData_ = next;
    if (uiCanvas) uiCanvas->ResetByLevel(*levelData_);
    if (bgUiCanvas) bgUiCanvas->ResetByLevel(*levelData_, BoardLayout());
}

// ---- Failure, buttons, end ------------------------------------------------------------------

void GameStageManager::GameOver(GameOverReason reason, int bucketIndex) {
    // An error freezes the state machine through doGame_, while a failure moves on to SS_Fail and
    // lets the blinking routine choose what follows.
    switch (reason) {
        case GameOverReason::Error:
            doGame_ = false;
            break;
        case GameOverReason::Failure:
            if (uiCanvas) uiCanvas->ColumnOverflowed(bucketIndex);
            ChangeState(StageState::SS_Fail);
            StartRoutine(ShowFxFailedBucket(bucketIndex));
            break;
        default:
            break;
    }
}

// Blinks the overflowed bucket three times, 1.8 seconds in all, and leaves its rings shown. It
// then offers a continue or ends the game.
engine::Routine GameStageManager::ShowFxFailedBucket(int bucketIndex) {
    if (Bucket* bucket = BucketAt(bucketIndex)) {
        for (int i = 0; i < 3; ++i) {
            bucket->TorusShowHideAll(false);
            co_await WaitStageSeconds(0.3f);
            bucket->TorusShowHideAll(true);
            co_await WaitStageSeconds(0.3f);
        }
    } else {
        // A zero wait still lets a stage step pass, so the next state is not requested in the same
        // step as SS_Fail.
        co_await WaitStageSeconds(0.0f);
    }
    const int continues = stageData_ ? stageData_->ContinueCount : 0;
    // With a continueMax of 3, games that have used 0, 1 or 2 continues are offered another, and
    // the third makes the next failure final.
    ChangeState(continues >= ConstDefine.continueMax ? StageState::SS_GameOver : StageState::SS_Continue);
}

namespace {

// The board is lost and only a paid continue would go on: leaving here ends the game.
bool AtContinue(StageState s) {
    return s == StageState::SS_Fail || s == StageState::SS_Continue;
}

}  // namespace

void GameStageManager::OnApplicationPause(bool paused) {
    // Leaving the window pauses a game in play through the pause button's path; coming back
    // leaves it paused until the player resumes.
    if (!paused || stateManager_.Next() == StageState::SS_Option) return;
    const StageState s = State();
    if (s == StageState::SS_Play || s == StageState::SS_CheckLine) OnOptionButtonClick();
    // A hidden page may never come back: the game waiting at the continue window is recorded as
    // ended there. It is ranked only when it really ends, since the player may come back and
    // continue it.
    if (AtContinue(s)) RecordResult(false);
}

void GameStageManager::OnApplicationQuit() {
    if (AtContinue(State())) RecordResult(true);
}

// May run several times for one game, since a game recorded at the continue window can go on. Each
// call passes on just what is new: 30 gold at the first record and 45 at the second add 30, then
// 15. A ranked call goes through even with no new score, but a game is ranked once.
void GameStageManager::RecordResult(bool ranked) {
    StageResultData* result = stageData_.get();
    if (!result || !host_) return;
    const bool rank = ranked && !result->RankSubmitted;
    const int gold = result->GainGold - result->RecordedGold;
    const StageData& before = result->RecordedPart;
    if (result->Recorded && !rank && gold == 0 && result->Score == before.Score &&
        result->Level == before.Level && result->TotalLines == before.TotalLines)
        return;  // nothing new since the last record
    // Taken on the first record alone and before the host stores anything; later the bests could
    // already be this game's own.
    if (!result->Recorded) {
        result->BestBefore = host_->GetHighScoreByDifficulty();
        result->TopBestBefore = host_->GetBestScore();
    }
    if (gold != 0) host_->AddGold(gold, true);
    // before refers to RecordedPart itself, so the host must be called ahead of the updates below;
    // otherwise it would compare the result with itself.
    host_->RecordGameResult(*result, result->Recorded ? &before : nullptr, CurrentLevelDifficulty(), rank);
    result->Recorded = true;
    result->RecordedPart.Score = result->Score;
    result->RecordedPart.Level = result->Level;
    result->RecordedPart.TotalLines = result->TotalLines;
    result->RecordedGold = result->GainGold;
    result->RankSubmitted = result->RankSubmitted || rank;
    host_->SaveToLocalFile();
}

// Goes through ReceiveInput so the pause is recorded, and so that a watched game ignores the
// viewer's press.
void GameStageManager::OnOptionButtonClick() {
    ReceiveInput(StageInput{StageInputKind::Pause});
}

void GameStageManager::PauseGame() {
    // A failure or end requested this frame goes first; the pause would replace it.
    const StageState pending = stateManager_.Next();
    if (pending != StageState::SS_Option && StageStateManager::EndingOrPausing(pending)) {
        engine::Log::Info(fmt::format("OnOptionButtonClick() refused, next state:{}", ToString(pending)));
        return;
    }
    if (auto* option = dynamic_cast<StateOption*>(stateManager_.FindState(StageState::SS_Option))) {
        // Remembers the state to go back to, which must be stored while that state is still the
        // current one.
        option->prevState = State();
    }
    ChangeState(StageState::SS_Option);
}

void GameStageManager::OnOptionWindowClosed() {
    ReceiveInput(StageInput{StageInputKind::Resume});
}

void GameStageManager::ResumeGame() {
    if (auto* option = dynamic_cast<StateOption*>(stateManager_.Current())) {
        option->OnOptionWindowClosed();
        return;
    }
    engine::Log::Error("OnOptionWindowClosed() currentState == SS_Option");
}

void GameStageManager::OnContinueButtonClick() {
    ReceiveInput(StageInput{StageInputKind::Continue});
}

// The return value says how to record the press, not whether gold was paid: false means the
// continue could not be paid and the game goes to game over.
bool GameStageManager::ContinueGame() {
    // One payment per continue offer: a second press before the board is rebuilt pays nothing.
    if (State() != StageState::SS_Continue || stateManager_.Next() != StageState::SS_None) {
        engine::Log::Error(fmt::format("OnContinueButtonClick(), stageManager.State:{}", ToString(State())));
        return true;  // nothing happened: recorded as the press it was
    }
    const int gold = host_ ? host_->AddGold(-ContinuePrice(), true) : -1;
    // A negative balance from AddGold is the sign that the price was not covered. A stage without
    // a host takes this branch too.
    if (gold < 0) {
        ChangeState(StageState::SS_GameOver);
        return false;
    }
    if (stageData_) stageData_->ContinueCount += 1;
    // The board is cleared and built anew through SS_Init, while stageData_ is kept, so score,
    // level and gold carry on. NewGame differs by dropping that data.
    DestroyObjects();
    ChangeState(StageState::SS_Init);
    return true;
}

void GameStageManager::OnContinuePanelCloseButtonClick() {
    ReceiveInput(StageInput{StageInputKind::Decline});
}

void GameStageManager::OnNewButtonClick() {
    // A watched game's end offers no new game of its own.
    if (playback_) return;
    NoteInput(StageInput{StageInputKind::Quit});
    ChangeStateToEnd(StageNextStep::GameStageInit);
}

void GameStageManager::OnMainMenuButtonClick() {
    if (!playback_) NoteInput(StageInput{StageInputKind::Quit});
    ChangeStateToEnd(StageNextStep::MainMenuScene);
}

void GameStageManager::OnQuitButtonClick() {
    if (host_ && host_->IsSoundPlaying(StageSound::GameStageBGM)) StopBGM();
    if (!playback_) NoteInput(StageInput{StageInputKind::Quit});
    ChangeStateToEnd(StageNextStep::MainMenuScene);
}

// Starts the next game only from SS_End. In any other state it logs the mismatch and leaves for
// the main menu.
void GameStageManager::OnReadyButtonClick() {
    if (playback_) return;
    if (State() == StageState::SS_End) {
        DestroyObjects();
        stageData_.reset();
        ChangeState(StageState::SS_Init);
        return;
    }
    engine::Log::Error(fmt::format("OnReadyButtonClick(), stageManager.State:{}", ToString(State())));
    ChangeStateToEnd(StageNextStep::MainMenuScene);
}

// Starts over directly from the game-over window and reports whether it did; in another state
// nothing is touched.
bool GameStageManager::NewBoardAfterGameOver() {
    if (State() != StageState::SS_GameOver) return false;
    DestroyObjects();
    DropStageData();
    ChangeState(StageState::SS_Init);
    return true;
}

void GameStageManager::NewGame() {
    DestroyObjects();
    stageData_.reset();
    ChangeState(StageState::SS_Init);
}

void GameStageManager::ChangeStateToEnd(StageNextStep next) {
    auto* end = dynamic_cast<StateEnd*>(stateManager_.FindState(StageState::SS_End));
    if (!end) {
        engine::Log::Error("ChangeStateToEnd() state == null");
        return;
    }
    // The state object is reused, so its next step and leavesEndedGame are written on each call
    // before the change is requested; values from an earlier end would otherwise remain.
    end->nextStep = next;
    // Leaving a game that has ended (at the continue or the game-over window) ranks it; one left
    // in play (the pause panel's quit) is not ranked.
    const StageState from = State();
    end->leavesEndedGame = AtContinue(from) || from == StageState::SS_GameOver || from == StageState::SS_End;
    ChangeState(StageState::SS_End);
}

void GameStageManager::ChangeSceneToMainMenu() {
    if (host_) host_->ChangeSceneToMainMenu();
}

void GameStageManager::PlayBGM() {
    if (host_) host_->PlaySound(StageSound::GameStageBGM);
}

void GameStageManager::StopBGM() {
    if (host_) host_->StopSound(StageSound::GameStageBGM);
}
