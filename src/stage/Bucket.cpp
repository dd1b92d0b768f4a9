/*
 * Runs one column frame by frame: a ring is created waiting at the top, starts to fall after a
 * pause, and joins the stack when it touches it, passing from waitingTorus_ to movingTorus_ to
 * torusList_. The player's exchanges with the mover work on the bottom of the stack through the
 * coroutines AligningUp and AligningDown, which hold IsAligning while the rings slide. Landings
 * and exchanges lead to the stage's row check; removals through RemoveAt leave it out. Init has to
 * come first, since the other methods rely on the stage pointer and the distances it sets.
 */
#include "stage/Bucket.h"

#include <fmt/format.h>

#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "stage/Mover.h"
#include "stage/PassiveSkillManager.h"
#include "stage/StageController.h"
#include "stage/Torus.h"

namespace {
const StageConstants& CD() {
    return StageController::ConstDefine;
}
}  // namespace

void Bucket::Init(StageController* stageManager, int capacity) {
    Id = -1;
    stageManager_ = stageManager;
    mover_ = stageManager ? stageManager->BoardMover() : nullptr;
    capacity_ = capacity;
    // Rebases the height in place, so a second Init would subtract the bucket's own y again.
    createTorusPosY_ = createTorusPosY_ - transform().LocalPosition().y;
    movingStartPosY_ = createTorusPosY_ - 0.3f;
    waitTorusCreateLine_ = createTorusPosY_ - 0.5f;
    IsAligning = false;
    // One ring height split over the alignment steps: with three steps each moves a ring by a
    // third, so the whole slide covers exactly one place.
    aligningDist_ = CD().torusHeight / static_cast<float>(aligningLoop_);
}

float Bucket::LocalX() const {
    return transform().LocalPosition().x;
}

void Bucket::UpdateGame(float delayRate) {
    if (movingTorus_) {
        TorusMoving(delayRate);
    } else {
        PrepareMovingTorus();
    }
}

void Bucket::PrepareMovingTorus() {
    if (!waitingTorus_) CreateWaitingTorus();
    // A negative waitTick_ means the pause has not begun. A ring created while another was falling
    // keeps -1 until this first call after the landing, so the pause counts from the landing and
    // not from the creation.
    if (waitTick_ < 0.0f) SetWaitTick();
    const float addWait =
        stageManager_->passiveSkill() ? stageManager_->passiveSkill()->addTorusWaitTime_ : 0.0f;
    if (StageController::ClockTime() < waitTick_ + CD().torusWaitTick + addWait) return;
    if (movingTorus_) {
        engine::Log::Error("Bucket.PrepareMovingTorus() movingTorus != null");
        return;
    }
    // Creation can fail and leave no waiting ring; the next frame then tries again.
    if (!waitingTorus_) return;
    movingTorus_ = waitingTorus_;
    waitingTorus_ = nullptr;
    const engine::Vector3 p = movingTorus_->transform().LocalPosition();
    // Sets z as well, because a ring shown as the next one waits at a different depth.
    movingTorus_->transform().SetLocalPosition({p.x, movingStartPosY_, CD().torusPosZ});
    if (stageManager_->GoldRingDue()) movingTorus_->SetIsGold(true);
}

// Keeps at most one waiting ring. With the special-ring skill a first roll decides whether the
// ring is special, and the kind is drawn only if it is not; without level data the ring is never
// special and the range falls back to 0, 1.
void Bucket::CreateWaitingTorus() {
    if (waitingTorus_) return;
    const LevelData* level = stageManager_->levelData();
    const PassiveSkillManager* skill = stageManager_->passiveSkill();
    int typeId = 0;
    bool special = false;
    if (skill && skill->specialTorus_) {
        const int r = StageController::StageRandomRange(0, specialTorusRand_);
        special = level && r < level->specialTorusPct_;
    }
    if (special) {
        typeId = CD().specialTorusId;
    } else {
        typeId = StageController::StageRandomRange(0, level ? level->torusKinds_ : 1);
    }

    const float z = (skill && skill->showNext_) ? CD().torusPosZforShowNext : CD().torusPosZ;
    engine::GameObject* obj = torusPref.Instantiate(&gameObject(), {0.0f, createTorusPosY_, z});
    Torus* torus = obj ? obj->GetComponent<Torus>() : nullptr;
    if (!torus) {
        engine::Log::Error("Bucket.CreateWaitingTorus() the ring template has no Torus");
        if (obj) engine::GameObject::Destroy(obj);
        return;
    }
    torus->Init(stageManager_, typeId);
    waitingTorus_ = torus;
    // Marks the pause as not begun, so PrepareMovingTorus stamps a fresh start time for this ring.
    waitTick_ = -1.0f;
}

void Bucket::SetWaitTick() {
    if (!movingTorus_) waitTick_ = StageController::ClockTime();
}

void Bucket::TorusMoving(float delayRate) {
    const float prevY = movingTorus_->PosY();
    movingTorus_->MoveDown(delayRate);
    // Compares the heights before and after the move, so the next ring is created on the one frame
    // that crosses the line, even when a fast ring skips past it.
    if (prevY >= waitTorusCreateLine_ && movingTorus_->PosY() < waitTorusCreateLine_) CreateWaitingTorus();
    if (!IsReached()) return;
    Torus* landing = movingTorus_;
    if (!AddToTop(landing)) {
        // The ring stays where it is, falling, while the stage fails.
        stageManager_->GameOver(GameOverReason::Failure, Id);
        return;
    }
    // AddToTop has normally cleared the pointer already, and its row check runs stage code;
    // comparing with the landed ring avoids dropping a different one.
    if (movingTorus_ == landing) movingTorus_ = nullptr;
}

// Compares the ring's lower edge with the top of the stack by count. On two rings it lands once
// its centre is at 2.5 ring heights or lower.
bool Bucket::IsReached() const {
    if (!movingTorus_) return false;
    const float h = CD().torusHeight;
    return movingTorus_->PosY() - h / 2.0f <= static_cast<float>(Count()) * h;
}

bool Bucket::AddToTop(Torus* torus) {
    if (!HasSpace()) return false;
    const float h = CD().torusHeight;
    // Stacks on the top ring's actual height, not on its index, because during a re-alignment that
    // ring may be between two places. The sliding loops then carry the new ring along.
    const float y = torusList_.empty() ? h / 2.0f : torusList_.back()->PosY() + h;
    torus->transform().SetLocalPosition({0.0f, y, CD().torusPosZ});
    torusList_.push_back(torus);
    // The landing ring is no longer falling, whatever the row check does next.
    if (movingTorus_ == torus) movingTorus_ = nullptr;
    // Warns at exactly two free places: with a capacity of 10, when the eighth ring lands.
    if (capacity_ - Count() == 2) stageManager_->ColumnInDanger(Id);
    stageManager_->CheckHorizontalLineThenChangeState();
    return true;
}

void Bucket::Refuse() {
    stageManager_->MoveRefused(Id);
}

bool Bucket::KeepOrRefuse(Move move, const char* name) {
    if (!IsAligning) return false;
    if (keptMove_ == Move::None) {
        engine::Log::Info(fmt::format("{}() isAligning true: kept for the end of the re-alignment", name));
        keptMove_ = move;
    } else {
        engine::Log::Info(fmt::format("{}() isAligning true: a move is already kept", name));
        Refuse();
    }
    return true;
}

void Bucket::PlayKeptMove() {
    const Move move = keptMove_;
    // Cleared before the move is played, since the gesture may start a new re-alignment during
    // which another move can be kept.
    keptMove_ = Move::None;
    if (move == Move::None) return;
    if (stageManager_->State() != StageState::SS_Play) {
        // The re-alignment's row check began: the board changes under the move.
        Refuse();
        return;
    }
    if (!MoverUnder()) {
        // The cart slid to another column meanwhile: the move was meant for this one.
        engine::Log::Info(
            fmt::format("PlayKeptMove() bucket {}: the mover has left, the kept move is dropped", Id));
        Refuse();
        return;
    }
    if (move == Move::Up) {
        GestureUp();
    } else {
        GestureDown();
    }
}

void Bucket::GestureUp() {
    if (stageManager_->State() != StageState::SS_Play) {
        engine::Log::Info("GestureUp() stageManager_.State != StageState.SS_Play");
        if (stageManager_->State() == StageState::SS_CheckLine) Refuse();
        return;
    }
    if (KeepOrRefuse(Move::Up, "GestureUp")) return;
    // Space is checked before Pop, so a full column leaves the ring on the mover.
    if (!HasSpace()) return;
    Torus* torus = mover_ ? mover_->Pop() : nullptr;
    if (!torus) return;
    if (!AddToBottom(torus)) {
        engine::Log::Error("Bucket.GestureUp() AddToBottom() fail");
        stageManager_->SetDoGame(false);
    }
}

void Bucket::GestureDown() {
    if (stageManager_->State() != StageState::SS_Play) {
        engine::Log::Info("GestureDown() stageManager_.State != StageState.SS_Play");
        if (stageManager_->State() == StageState::SS_CheckLine) Refuse();
        return;
    }
    if (KeepOrRefuse(Move::Down, "GestureDown")) return;
    // The mover's space is checked first, because GetFromBottom already takes the ring out of the
    // stack.
    if (!mover_ || !mover_->HasSpace()) return;
    Torus* torus = GetFromBottom();
    if (!torus) return;
    if (!mover_->Push(torus)) {
        engine::Log::Error("Bucket.GestureDown() mover.Push() fail");
        stageManager_->SetDoGame(false);
    }
}

bool Bucket::AddToBottom(Torus* torus) {
    if (!HasSpace()) return false;
    StartRoutine(AligningUp(0, torus, true));
    stageManager_->RingMoved(true);
    return true;
}

Torus* Bucket::GetFromBottom() {
    if (torusList_.empty()) return nullptr;
    Torus* torus = torusList_.front();
    StartRoutine(AligningDown(0, true));
    return torus;
}

engine::Routine Bucket::AligningUp(int index, Torus* torus, bool checkLine) {
    if (IsAligning) {
        engine::Log::Error(
            fmt::format("AligningUp({}, bucket.x:{}, tr:{}", index, LocalX(), torus->TypeId()));
    }
    IsAligning = true;
    const float h = CD().torusHeight;
    torusList_.insert(torusList_.begin() + index, torus);
    torus->gameObject().SetParent(&gameObject(), false);
    // Starts one place below its target: at index 0 the centre is at minus half a height, and the
    // steps raise it to plus half.
    torus->transform().SetLocalPosition({0.0f, h / 2.0f + h * static_cast<float>(index - 1), CD().torusPosZ});
    for (int step = 0; step < aligningLoop_; ++step) {
        // The size is read again at each step, so a ring that lands during the slide moves with
        // the rest.
        for (size_t k = static_cast<size_t>(index); k < torusList_.size(); ++k) {
            torusList_[k]->SetPosY(torusList_[k]->PosY() + aligningDist_);
        }
        // Timed on the stage clock, so a replay aligns in the same steps.
        if (stageManager_) {
            co_await stageManager_->WaitStageSeconds(aligningDelaySec_);
        } else {
            co_await engine::WaitSeconds{aligningDelaySec_};
        }
    }
    // Must be cleared before PlayKeptMove, or the gesture would see a re-alignment and keep the
    // move again. The row check comes in between, so the kept move sees the state it leaves.
    IsAligning = false;
    ResetTorusPos(checkLine);
    PlayKeptMove();
}

engine::Routine Bucket::AligningDown(int index, bool checkLine) {
    if (IsAligning) engine::Log::Error(fmt::format("AligningDown({}, bucket.x:{}", index, LocalX()));
    IsAligning = true;
    // The rings above close up by one index, so `index` now names the first ring to lower.
    // Removing index 1 of four lowers the former 2 and 3.
    if (index >= 0 && index < Count()) torusList_.erase(torusList_.begin() + index);
    if (torusList_.empty()) {
        IsAligning = false;
        ResetTorusPos(checkLine);
        PlayKeptMove();
        co_return;
    }
    for (int step = 0; step < aligningLoop_; ++step) {
        for (size_t k = static_cast<size_t>(index); k < torusList_.size(); ++k) {
            torusList_[k]->SetPosY(torusList_[k]->PosY() - aligningDist_);
        }
        // Timed on the stage clock, so a replay aligns in the same steps.
        if (stageManager_) {
            co_await stageManager_->WaitStageSeconds(aligningDelaySec_);
        } else {
            co_await engine::WaitSeconds{aligningDelaySec_};
        }
    }
    IsAligning = false;
    ResetTorusPos(checkLine);
    PlayKeptMove();
}

// Snaps each ring to its exact place, removing rounding left by the steps: index 2 is centred at
// 2.5 heights.
void Bucket::ResetTorusPos(bool checkLine) {
    const float h = CD().torusHeight;
    for (size_t k = 0; k < torusList_.size(); ++k) {
        torusList_[k]->transform().SetLocalPosition(
            {0.0f, static_cast<float>(k) * h + h / 2.0f, CD().torusPosZ});
    }
    if (checkLine) stageManager_->CheckHorizontalLineThenChangeState();
}

bool Bucket::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return false;
    Torus* torus = torusList_[static_cast<size_t>(index)];
    if (torus->IsGold()) {
        stageManager_->GoldRingCleared(Id);
        if (gainGoldPref.IsValid()) {
            // World position, read before the ring is destroyed, because the effect is created
            // without a parent.
            const engine::Vector3 at = torus->transform().Position();
            if (engine::GameObject* fx = gainGoldPref.Instantiate(nullptr)) {
                fx->transform().SetPosition({at.x, at.y, CD().fxPosZGainGold});
            }
        }
    }
    torus->ShowHide(false);
    // AligningDown drops the ring from torusList_; the local pointer still reaches it for Destroy.
    StartRoutine(AligningDown(index, false));
    engine::GameObject::Destroy(&torus->gameObject());
    return true;
}

int Bucket::GetTorusTypeId(int index) const {
    if (index < 0 || index >= Count()) return -1;
    return torusList_[static_cast<size_t>(index)]->TypeId();
}

void Bucket::TorusShowHideAll(bool show) {
    if (movingTorus_) movingTorus_->ShowHide(show);
    for (Torus* t : torusList_) t->ShowHide(show);
}

bool Bucket::MoverUnder() const {
    // The exact float comparison works because ShiftMover copies this same LocalX() into the
    // mover.
    return mover_ && mover_->transform().LocalPosition().x == LocalX();
}

// Returns true only if the mover actually changed column.
bool Bucket::ShiftMover() {
    if (!mover_) return false;
    engine::Vector3 p = mover_->transform().LocalPosition();
    if (p.x == LocalX()) return false;
    p.x = LocalX();
    mover_->transform().SetLocalPosition(p);
    return true;
}

void Bucket::DestroyTorus() {
    if (movingTorus_) {
        engine::GameObject::Destroy(&movingTorus_->gameObject());
        movingTorus_ = nullptr;
    }
    for (Torus* t : torusList_) engine::GameObject::Destroy(&t->gameObject());
    torusList_.clear();
}
