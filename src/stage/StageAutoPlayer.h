#pragma once
// A player for demos, soak runs and level balance: it plays the stage through the same pointer
// events a person uses (press, drag, release on the touch sensor, in either input mode) and
// answers the stage's windows (continue, game over, item selection) through their buttons.
//
// Each move it looks at the bottom row: for every ring type it plans the shortest series of moves
// that makes every bucket's bottom ring that type (rings from the mover pushed up, wrong rings
// pulled down into the mover), and makes the first move of the best plan. A bucket about to
// overflow is emptied into the mover first. After `gameSec_` of play in a game it stops moving,
// like a player who puts the phone down, and the board overflows.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GameStageManager;

class StageAutoPlayer : public engine::Component {
  public:
    struct Profile {
        std::string name;
        float reactionSec = 0.25f;  // game seconds between one move and the next
        int lookAhead = 24;         // moves it plans ahead to make a row
        float mistakeRate = 0.0f;   // share of moves that go wrong
    };
    // The shipped profiles: "default" (plain --autoplay), "new", "casual" and "strong".
    static const std::vector<Profile>& Profiles();
    // The profile of that name, or null.
    static const Profile* FindProfile(std::string_view name);

    GameStageManager* stageManager_ = nullptr;
    // Game seconds between the end of one move and the start of the next (a person's reaction).
    float thinkSec_ = 0.25f;
    // Moves the planner looks ahead for a row.
    int lookAhead_ = 24;
    // Share of moves made to a random bucket in a random direction instead of the planned one.
    float mistakeRate_ = 0.0f;
    // Game seconds before a window's button is pressed.
    float menuDelaySec_ = 1.0f;
    // Continue after an overflow (when the gold allows it) instead of ending the game.
    bool useContinue_ = true;
    // Seconds of play after which it lets the rings pile up (0: it plays on until the board
    // beats it, as a person does).
    float gameSec_ = 0.0f;

    // Takes a profile's reaction, look-ahead and mistake rate.
    void UseProfile(const Profile& profile);
    // Restarts the generator of mistakes.
    void Seed(uint64_t seed) { rng_ = seed ^ 0x9e3779b97f4a7c15ULL; }

    enum class MoveKind { None, Up, Down };
    struct Move {
        MoveKind kind = MoveKind::None;
        int bucket = -1;
    };
    // The board as the planner sees it: ring types bottom first.
    struct Board {
        std::vector<std::vector<int>> buckets;
        std::vector<int> capacity;
        std::vector<bool> aligning;
        std::vector<bool> falling;  // a ring is on its way into this bucket
        std::vector<int> mover;     // bottom first; the top is the back
        int moverCapacity = 0;
    };

    static Board ReadBoard(const GameStageManager& stage);
    // The next move for a board, or None to wait.
    static Move ChooseMove(const Board& board, int lookAhead = 24);

    int MovesMade() const { return movesMade_; }
    int GamesFinished() const { return gamesFinished_; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Pointer steps of the move in progress, one per frame.
    enum class Step { Idle, Pressed, Dragged };

    void OnInputPhase();
    void PlayFrame(float now);
    void AnswerWindows(float now);
    void Press(engine::Vector2 world);
    void Drag(engine::Vector2 world);
    void Release(engine::Vector2 world);
    // A number in [0, 1) from the generator of mistakes.
    double NextRandom();

    int inputSubscription_ = 0;
    uint64_t runtimeId_ = 0;
    Step step_ = Step::Idle;
    Move current_;
    engine::Vector2 pressAt_;
    engine::Vector2 releaseAt_;
    bool swipe_ = true;
    float nextMoveAt_ = 0.0f;
    float windowSince_ = -1.0f;
    int windowState_ = 0;
    int movesMade_ = 0;
    int gamesFinished_ = 0;
    uint64_t rng_ = 0x9e3779b97f4a7c15ULL;
};
