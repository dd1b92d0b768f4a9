/*
 * Reads the stage into a plain board of ring types, looks for a move on that copy and plays it as
 * pointer events on the touch sensor. The runtime's input phase drives it: during play PlayFrame
 * advances one pointer step per call, and in other states AnswerWindows waits and then calls the
 * window's button handler. ChooseMove and PlanFor work on Board values alone and change nothing on
 * the stage. A new move is chosen only when no pointer step is pending; pressAt_, releaseAt_ and
 * swipe_ carry the move until its release.
 */
#include "stage/StageAutoPlayer.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/Mover.h"
#include "stage/StageTouchSensor.h"
#include "stage/Torus.h"

namespace {

constexpr int kSpecial = 100;
constexpr int kInfeasible = std::numeric_limits<int>::max();

struct Plan {
    int cost = kInfeasible;
    StageAutoPlayer::Move first;
};

bool Matches(int type, int target) {
    return type == target || type == kSpecial;
}

// The front of a bucket's vector is its bottom ring, the one that counts for the row. An empty
// bucket is not good, so a row needs a ring in every bucket.
bool Good(const std::vector<int>& bucket, int target) {
    return !bucket.empty() && Matches(bucket.front(), target);
}

// Depth of the first ring of the target type from the bottom, or -1.
int DepthOf(const std::vector<int>& bucket, int target) {
    for (size_t i = 0; i < bucket.size(); ++i) {
        if (Matches(bucket[i], target)) return static_cast<int>(i);
    }
    return -1;
}

// Plays the bottom row for one target type on a copy of the board and counts the moves.
// A plan longer than `limit` moves is not seen.
Plan PlanFor(const StageAutoPlayer::Board& start, int target, int limit) {
    using Move = StageAutoPlayer::Move;
    using Kind = StageAutoPlayer::MoveKind;
    // The search is greedy and runs on copies: each pass makes one push or, failing that, one
    // pull, and never takes a move back. Rings that are still to fall are not simulated.
    std::vector<std::vector<int>> b = start.buckets;
    std::vector<int> m = start.mover;
    const size_t n = b.size();
    Plan plan;
    int cost = 0;
    bool firstSet = false;
    // Only the first move is kept, because the board is read afresh before the next one is chosen;
    // later moves just add to the cost.
    auto record = [&](Move mv) {
        if (!firstSet) {
            plan.first = mv;
            firstSet = true;
        }
        ++cost;
    };

    for (int guard = 0; guard < limit; ++guard) {
        std::vector<size_t> needing;
        for (size_t i = 0; i < n; ++i) {
            if (!Good(b[i], target)) needing.push_back(i);
        }
        if (needing.empty()) {
            plan.cost = cost;
            return plan;
        }
        // Aligning buckets cannot take the first move; keep them for later moves.
        auto usable = [&](size_t i) { return firstSet || !start.aligning[i]; };

        // Push a matching ring from the mover into a bucket that needs one, preferring buckets
        // that hold no matching ring to dig for.
        if (!m.empty() && Matches(m.back(), target)) {
            // An index of n means that no bucket was found.
            size_t best = n;
            int bestScore = std::numeric_limits<int>::max();
            for (size_t i : needing) {
                if (static_cast<int>(b[i].size()) >= start.capacity[i] || !usable(i)) continue;
                const int depth = DepthOf(b[i], target);
                // The 100 ranks each bucket without a matching ring ahead of those with one, as
                // long as buckets hold fewer than 100 rings. Three rings without a match score 3,
                // one matching ring above a wrong one scores 102. On a tie the lower index stays.
                const int score = (depth < 0 ? 0 : 100) + static_cast<int>(b[i].size());
                if (score < bestScore) {
                    bestScore = score;
                    best = i;
                }
            }
            if (best < n) {
                // A ring pushed up enters below the others, so it goes to the front and becomes
                // the bottom ring.
                b[best].insert(b[best].begin(), m.back());
                m.pop_back();
                record({Kind::Up, static_cast<int>(best)});
                continue;
            }
        }
        // Pull a wrong bottom ring into the mover where a matching ring lies close above it.
        if (static_cast<int>(m.size()) < start.moverCapacity) {
            size_t best = n;
            int bestDepth = std::numeric_limits<int>::max();
            for (size_t i : needing) {
                if (b[i].empty() || !usable(i)) continue;
                const int depth = DepthOf(b[i], target);
                // Without a matching ring above, digging gains nothing. Depth is also the number
                // of wrong rings that have to come out first.
                if (depth <= 0) continue;
                if (depth < bestDepth) {
                    bestDepth = depth;
                    best = i;
                }
            }
            // Starts digging only if the mover can take all the wrong rings, not just the next
            // one. With 4 of 6 slots used a depth of 2 fits, a depth of 3 does not.
            if (best < n && static_cast<int>(m.size()) + bestDepth <= start.moverCapacity) {
                m.push_back(b[best].front());
                b[best].erase(b[best].begin());
                record({Kind::Down, static_cast<int>(best)});
                continue;
            }
        }
        // Buckets that are empty wait for their next ring; anything else cannot be done.
        for (size_t i : needing) {
            if (!b[i].empty()) return plan;
        }
        // Charges an assumed 4 moves for each bucket that is still empty: after 2 moves with one
        // empty bucket the cost is 6. A plan that can be finished now for less therefore wins.
        plan.cost = cost + 4 * static_cast<int>(needing.size());
        // With no move made, the plan's answer is to wait.
        if (!firstSet) plan.first = {};
        return plan;
    }
    // The passes ran out. The cost is still kInfeasible although `first` may be set, so callers
    // must test the cost before they use the move.
    return plan;
}

}  // namespace

// ---- Profiles -------------------------------------------------------------------------------

const std::vector<StageAutoPlayer::Profile>& StageAutoPlayer::Profiles() {
    static const std::vector<Profile> profiles = {
        {"default", 0.25f, 24, 0.0f},
        // Slow, sees a row only when it is two moves away, and one move in six goes astray.
        {"new", 1.0f, 2, 0.2f},
        {"casual", 0.5f, 6, 0.06f},
        {"strong", 0.2f, 24, 0.01f},
    };
    return profiles;
}

// The result points into the static list, so it stays valid after the call. Names must match
// exactly.
const StageAutoPlayer::Profile* StageAutoPlayer::FindProfile(std::string_view name) {
    for (const Profile& p : Profiles()) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

void StageAutoPlayer::UseProfile(const Profile& profile) {
    thinkSec_ = profile.reactionSec;
    // PlanFor makes no pass at all with a limit of 0 and would find every target infeasible, hence
    // at least 1.
    lookAhead_ = std::max(1, profile.lookAhead);
    mistakeRate_ = std::clamp(profile.mistakeRate, 0.0f, 1.0f);
}

// Each call advances rng_, so a seed repeats the same slips only while the number and order of
// draws stay the same.
double StageAutoPlayer::NextRandom() {
    // splitmix64: small, fast and the same on every platform.
    uint64_t z = (rng_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // Keeps the top 53 bits, which a double holds exactly, and scales them by 2^-53, so the
    // largest result is just below 1.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

// ---- Planning -------------------------------------------------------------------------------

StageAutoPlayer::Board StageAutoPlayer::ReadBoard(const GameStageManager& stage) {
    Board board;
    for (const Bucket* bucket : stage.bucketList()) {
        std::vector<int> types;
        types.reserve(bucket->torusList().size());
        for (const Torus* t : bucket->torusList()) types.push_back(t->TypeId());
        board.buckets.push_back(std::move(types));
        board.capacity.push_back(bucket->Capacity());
        board.aligning.push_back(bucket->IsAligning);
        board.falling.push_back(bucket->movingTorus() != nullptr);
    }
    if (const Mover* mover = stage.mover_) {
        for (const Torus* t : mover->torusStack()) board.mover.push_back(t->TypeId());
        board.moverCapacity = mover->Capacity();
    }
    return board;
}

StageAutoPlayer::Move StageAutoPlayer::ChooseMove(const Board& board, int lookAhead) {
    const size_t n = board.buckets.size();
    if (n == 0) return {};
    const bool moverHasSpace = static_cast<int>(board.mover.size()) < board.moverCapacity;

    // A full bucket with a ring on its way fails the game when the ring lands: make room first.
    for (size_t i = 0; i < n; ++i) {
        if (!board.falling[i] || static_cast<int>(board.buckets[i].size()) < board.capacity[i]) continue;
        // An aligning bucket cannot be pulled from yet, so the player waits instead of spending
        // the move elsewhere.
        if (moverHasSpace) return board.aligning[i] ? Move{} : Move{MoveKind::Down, static_cast<int>(i)};
        // The mover is full as well: its top ring goes to the other bucket with the most space,
        // which frees a slot to pull from the endangered bucket on a later move. Since `room`
        // starts at 0, full buckets are passed over.
        size_t roomiest = n;
        int room = 0;
        for (size_t j = 0; j < n; ++j) {
            const int space = board.capacity[j] - static_cast<int>(board.buckets[j].size());
            if (j != i && !board.aligning[j] && space > room) {
                room = space;
                roomiest = j;
            }
        }
        if (roomiest < n) return {MoveKind::Up, static_cast<int>(roomiest)};
    }

    // Every type present on the board or in the mover is a candidate for the bottom row.
    std::vector<int> targets;
    auto consider = [&](int type) {
        // A special ring matches every target, so it is no target of its own.
        if (type != kSpecial && std::find(targets.begin(), targets.end(), type) == targets.end())
            targets.push_back(type);
    };
    for (const auto& bucket : board.buckets) {
        for (int type : bucket) consider(type);
    }
    for (int type : board.mover) consider(type);
    // Sorting makes ties independent of where the rings lie: with equal cost and equal good
    // buckets, the lowest type id wins.
    std::sort(targets.begin(), targets.end());

    Plan best;
    int bestGood = -1;
    for (int target : targets) {
        const Plan plan = PlanFor(board, target, std::max(1, lookAhead));
        if (plan.cost == kInfeasible) continue;
        // Equal costs are settled by how many buckets already have the right bottom ring on the
        // real board, before any planned move.
        int good = 0;
        for (const auto& bucket : board.buckets) good += Good(bucket, target) ? 1 : 0;
        if (plan.cost < best.cost || (plan.cost == best.cost && good > bestGood)) {
            best = plan;
            bestGood = good;
        }
    }
    // The move may be None, for example when the row is already complete at cost 0; the player
    // then waits and does not shuffle rings.
    if (best.cost != kInfeasible) return best.first;

    // No row can be made from here: move rings so that one can. A crowded mover gives its top
    // ring to the lowest bucket; otherwise the tallest bucket gives its bottom ring to the mover.
    const bool crowded = static_cast<int>(board.mover.size()) * 2 >= board.moverCapacity;
    size_t lowest = n, tallest = n;
    for (size_t i = 0; i < n; ++i) {
        if (board.aligning[i]) continue;
        const size_t size = board.buckets[i].size();
        if (static_cast<int>(size) < board.capacity[i] &&
            (lowest == n || size < board.buckets[lowest].size()))
            lowest = i;
        if (size > 0 && (tallest == n || size > board.buckets[tallest].size())) tallest = i;
    }
    if ((crowded || !moverHasSpace) && !board.mover.empty() && lowest < n)
        return {MoveKind::Up, static_cast<int>(lowest)};
    // Also reached when the mover is crowded but no bucket can take a ring, as long as a slot is
    // left.
    if (moverHasSpace && tallest < n) return {MoveKind::Down, static_cast<int>(tallest)};
    return {};
}

// ---- Playing through the pointer ------------------------------------------------------------

void StageAutoPlayer::Awake() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    // The id lets OnDestroy tell whether the current runtime is still the one subscribed to; a
    // subscription number means nothing to another runtime. The handler captures `this`, so it
    // must be removed before the component goes away.
    runtimeId_ = rt->Id();
    // Moves arrive where a person's would: in the frame's input phase, before the stage updates.
    inputSubscription_ = rt->inputPhase.Subscribe([this] { OnInputPhase(); });
}

void StageAutoPlayer::OnDestroy() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt && rt->Id() == runtimeId_ && inputSubscription_ != 0)
        rt->inputPhase.Unsubscribe(inputSubscription_);
    inputSubscription_ = 0;
}

void StageAutoPlayer::OnInputPhase() {
    if (!stageManager_ || !IsActiveAndEnabled()) return;
    const float now = GameStageManager::ClockTime();
    // A started move is carried through to its release even if the stage leaves play in between,
    // so the sensor is not left with a press that never ends. Clearing windowSince_ makes the next
    // window wait its full delay.
    if (stageManager_->State() == StageState::SS_Play || step_ != Step::Idle) {
        windowSince_ = -1.0f;
        PlayFrame(now);
        return;
    }
    AnswerWindows(now);
}

// One pointer step per call: a swipe takes three calls (press, drag, release), the other input
// mode two, where Pressed falls through to the release.
void StageAutoPlayer::PlayFrame(float now) {
    const StageConstants& cd = GameStageManager::ConstDefine;
    switch (step_) {
        case Step::Idle: {
            if (now < nextMoveAt_) return;
            const StageResultData* result = stageManager_->stageData();
            // Once the play time is used up no new move starts, but a move in progress is in
            // another step and still finishes.
            if (gameSec_ > 0.0f && result && result->PlaySeconds >= gameSec_) return;
            Move move = ChooseMove(ReadBoard(*stageManager_), lookAhead_);
            if (move.kind != MoveKind::None && mistakeRate_ > 0.0f && NextRandom() < mistakeRate_) {
                // A slip: the finger lands on another column or swipes the other way.
                const int count = static_cast<int>(stageManager_->bucketList().size());
                // The product lies between 0 and count, and the cast rounds it down: 0.5 with 5
                // buckets gives bucket 2. The min keeps the index from passing the last bucket.
                move.bucket = std::min(count - 1, static_cast<int>(NextRandom() * count));
                move.kind = NextRandom() < 0.5 ? MoveKind::Up : MoveKind::Down;
            }
            Bucket* bucket = stageManager_->BucketAt(move.bucket);
            // nextMoveAt_ is left alone here, so the board is read and planned again on the next
            // call rather than after another reaction time.
            if (move.kind == MoveKind::None || !bucket || bucket->IsAligning) return;
            current_ = move;
            const float x = bucket->transform().LocalPosition().x;
            // With the default constants bucketPosY() is -1.5, so the press lands at -0.7 inside
            // the column and the mover point lies at -2.5.
            const float bucketY = cd.bucketPosY() + 0.8f;
            const float moverY = cd.bucketPosY() - 1.0f;
            // The type of the sensor's input decides the gesture. The cast gives null for another
            // input mode and also when there is no sensor.
            auto* swipe = dynamic_cast<GameStageManager::StageInputSwipe*>(
                stageManager_->touchSensor ? stageManager_->touchSensor->stageInput() : nullptr);
            swipe_ = swipe != nullptr;
            if (swipe_) {
                // A vertical swipe well past the swipe distance, starting in the bucket's column.
                const float dist = std::max(0.6f, swipe->validSwipeDistance * 1.5f);
                pressAt_ = {x, bucketY};
                releaseAt_ = {x, move.kind == MoveKind::Up ? bucketY + dist : bucketY - dist};
            } else {
                // Press on the column, release on the bucket (down) or on the mover below (up).
                pressAt_ = {x, bucketY};
                releaseAt_ = {x, move.kind == MoveKind::Down ? bucketY : moverY};
            }
            Press(pressAt_);
            step_ = Step::Pressed;
            return;
        }
        case Step::Pressed:
            if (swipe_) {
                Drag(releaseAt_);
                step_ = Step::Dragged;
                return;
            }
            [[fallthrough]];
        case Step::Dragged:
            Release(releaseAt_);
            step_ = Step::Idle;
            ++movesMade_;
            // The reaction time runs from the release, so the calls spent on the gesture come on
            // top of it.
            nextMoveAt_ = now + thinkSec_;
            return;
    }
}

void StageAutoPlayer::AnswerWindows(float now) {
    const StageState state = stageManager_->State();
    const int key = static_cast<int>(state);
    // The first call in a new window only starts its timer. A change of state restarts it, so each
    // window is shown for the full delay: seen at 10.0 with a delay of 1, it is answered from 11.0
    // on.
    if (windowSince_ < 0.0f || windowState_ != key) {
        windowSince_ = now;
        windowState_ = key;
        return;
    }
    if (now < windowSince_ + menuDelaySec_) return;
    // Reset before the click, so a window that stays open afterwards is answered again only after
    // another full delay.
    windowSince_ = -1.0f;
    switch (state) {
        case StageState::SS_Continue:
            if (useContinue_) {
                stageManager_->OnContinueButtonClick();
            } else {
                stageManager_->OnContinuePanelCloseButtonClick();
            }
            break;
        case StageState::SS_GameOver:
            ++gamesFinished_;
            // The result is logged before the click below moves the stage on.
            if (const StageResultData* r = stageManager_->stageData()) {
                engine::Log::Info(
                    fmt::format("StageAutoPlayer game {}: score {}, level {}, lines {}, moves {}",
                                gamesFinished_, r->Score, r->Level, r->TotalLines, movesMade_));
            }
            stageManager_->OnNewButtonClick();
            break;
        case StageState::SS_End:
            stageManager_->OnReadyButtonClick();
            break;
        case StageState::SS_Option:
            stageManager_->OnOptionWindowClosed();
            break;
        default:
            break;
    }
}

namespace {
// Builds an event from stage coordinates. `delta` is the whole way from the press to the current
// point, not the step since the last event, and is zero for the press itself.
engine::PointerEvent PointerAt(engine::Vector2 world, engine::Vector2 pressWorld, bool dragging) {
    engine::PointerEvent e;
    e.screenPosition = IStageInput::WorldToScreen(world);
    e.pressScreenPosition = IStageInput::WorldToScreen(pressWorld);
    e.delta = e.screenPosition - e.pressScreenPosition;
    e.worldPosition = {world.x, world.y, 0.0f};
    e.dragging = dragging;
    return e;
}
}  // namespace

void StageAutoPlayer::Press(engine::Vector2 world) {
    if (StageTouchSensor* sensor = stageManager_->touchSensor) {
        engine::PointerEvent e = PointerAt(world, world, false);
        e.pressTarget = &sensor->gameObject();
        sensor->OnPointerDown(e);
    }
}

void StageAutoPlayer::Drag(engine::Vector2 world) {
    if (StageTouchSensor* sensor = stageManager_->touchSensor) {
        engine::PointerEvent e = PointerAt(world, pressAt_, true);
        e.pressTarget = &sensor->gameObject();
        sensor->OnDrag(e);
    }
}

void StageAutoPlayer::Release(engine::Vector2 world) {
    if (StageTouchSensor* sensor = stageManager_->touchSensor) {
        // `dragging` is true only after a swipe; in the other mode the pointer goes from press to
        // release with no drag event.
        engine::PointerEvent e = PointerAt(world, pressAt_, swipe_);
        e.pressTarget = &sensor->gameObject();
        sensor->OnPointerUp(e);
    }
}
