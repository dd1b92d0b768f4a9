#pragma once
// What the board's pieces (a bucket, a ring, the mover, the gold-ring generator) read of the stage
// that owns them, and what they report to it. GameStageManager implements it. The pieces never
// reach the screen or the host themselves: they report what happened, and the controller decides
// what the game makes of it (points, gold, a sound, what the screen hears).

#include "data/LevelDifficulty.h"
#include "engine/core/Routine.h"
#include "stage/StageConstants.h"
#include "stage/StageStateManager.h"

namespace engine {
struct Sprite;
}
class LevelData;
class Mover;
class PassiveSkillManager;

enum class GameOverReason : int { None = 0, Success = 1, Failure = 2, Error = 3 };

class StageController {
  public:
    virtual ~StageController() = default;

    // The stage's fixed numbers.
    static const StageConstants ConstDefine;
    // The stage's random numbers: [minInclusive, maxExclusive). Each game draws its rings from a
    // stream of its own, forked at its start from the shared generator (seeded from the clock, or
    // --seed), set from the daily board's seed, or restored from a replay.
    static int StageRandomRange(int minInclusive, int maxExclusive);
    // The stage clock, in seconds since the stage began: stepped once a frame by the stage itself in
    // whole 1/65536 s units, so the same steps give the same times whatever the engine's clock says
    // (a replay starts it where the recorded game found it).
    static float ClockTime();
    // Resumes when the stage clock has moved `seconds` on, in a frame in which the stage stepped
    // (the stage's routines wait on it, so a replay held or sped up times them alike).
    virtual engine::WaitUntil WaitStageSeconds(float seconds) = 0;

    // What the pieces read.
    virtual StageState State() const = 0;
    // Fall distance a step at the level's speed.
    virtual float Speed() const = 0;
    virtual const LevelData* levelData() const = 0;
    virtual PassiveSkillManager* passiveSkill() const = 0;
    virtual LevelDifficulty CurrentLevelDifficulty() const = 0;
    // The mover under the buckets, or null.
    virtual Mover* BoardMover() const = 0;
    // The picture of a ring type, or null when the stage has no pictures (an art-free board).
    virtual const engine::Sprite* TorusImage(int typeId) const = 0;
    // Whether the ring starting to fall now turns gold (the gold-ring generator's draw).
    virtual bool GoldRingDue() = 0;

    // What the pieces report.
    // A bucket's stack changed (a ring landed, an exchange re-aligned): rows may be complete.
    virtual void CheckHorizontalLineThenChangeState() = 0;
    // A ring landed and left this column two rings from overflowing.
    virtual void ColumnInDanger(int bucketIndex) = 0;
    // A move on this column was refused (during its re-alignment or a row check).
    virtual void MoveRefused(int bucketIndex) = 0;
    // A gold ring of this column was cleared with its row: it pays the game's gold.
    virtual void GoldRingCleared(int bucketIndex) = 0;
    // A ring found no room in this column.
    virtual void GameOver(GameOverReason reason, int bucketIndex) = 0;
    // An exchange between a bucket and the mover failed half-way: the game stops.
    virtual void SetDoGame(bool doGame) = 0;
    // A ring went up into a bucket (Tock) or down onto the mover (Tick).
    virtual void RingMoved(bool up) = 0;
};
