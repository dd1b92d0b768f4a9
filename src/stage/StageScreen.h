#pragma once
// What the stage tells its screen. The stage's states and its controller drive the screen only
// through these: the front canvas (floating scores, the chain banner, the gates, the gold display
// and the panels), the background canvas behind the buckets (the bucket area, the meters and the
// score texts) and the flash over a removed row. The game's stage screen implements them; a test
// may give the stage a screen that only records what it was asked.

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "stage/StageStateManager.h"

class LevelData;

// Traffic is one way: every call carries what the screen shows, and the screen never reads the
// stage's fields back (scripts/check-layers.py fails on a screen file that does).

// The most columns a board has (the level table's BucketCount stays well under it).
constexpr int kStageMaxColumns = 16;

// The points of a cleared row, for the number that rises over it.
struct RowScore {
    int row = 0;
    int torusTypeId = 0;
    engine::Color color = engine::Color::White();  // the ring type's colour
    int score = 0;                                 // what the row paid, multiplier included
    float xScore = 1.0f;                           // the multiplier it was paid at
    float worldPosY = 0.0f;                        // the row's height on the board
};

// The board of a level: what the background canvas fits its bucket area to.
struct StageBoardLayout {
    int bestScore = 0;        // the difficulty's best before this game
    float bucketLeft = 0.0f;  // x of the leftmost bucket (GameStageManager::CalcBucketLeftPos)
    int moverCapacity = 0;    // rings the mover carries (items raise it)
    int columns = 0;
    std::array<float, kStageMaxColumns> bucketX{};  // world x of each bucket, in bucket order
};

// What the readouts show, handed to the background canvas every frame of a running game.
struct StageProgress {
    int score = 0;
    float xScore = 1.0f;  // the combo multiplier
    int level = 1;
    int lines = 0;       // lines of this level
    int lineGoal = 0;    // lines the level asks for (0: none)
    int gold = -1;       // the player's balance; -1 when the host keeps none
    int unpaidGold = 0;  // gold rings caught this game, paid into the balance when the game ends
    int moverCapacity = 0;
    int columns = 0;
    std::array<int, kStageMaxColumns> columnRings{};  // rings standing in each column
};

// The game as it stands when the continue or the game-over window opens.
struct StageSummary {
    int score = 0;
    int bestScore = 0;     // the difficulty's best before this game: above it is a new best
    int topBestScore = 0;  // the best over every difficulty before this game
    int level = 0;
    int gainGold = 0;
    int continueCount = 0;
    int continuePrice = 0;
    int gold = -1;  // the player's balance; -1 when the host keeps none
    std::string playTime = "0.00";
    int difficulty = 0;  // LevelDifficulty as a number
};

// The front canvas, in front of the board.
class IStageUiCanvas {
  public:
    virtual ~IStageUiCanvas() = default;

    // A new board: the level's gates, the windows connected, every panel hidden.
    virtual void Init(const LevelData& levelData) = 0;
    // The next level of the same board: the player reached it (the level-up moment).
    virtual void ResetByLevel(const LevelData& levelData) = 0;
    virtual void HidePanels() = 0;
    // The points of a removed row rising over it, in the ring type's colour.
    virtual void ShowFxAddScore(const RowScore& row) = 0;
    // The chain bonus a row of a chain earned on top of its points (1,000 for the second row ...),
    // asked for right after that row's floating score, over the same row. Nothing by default.
    virtual void ShowChainBonus(int /*bonus*/, float /*worldPosY*/) {}
    // The chain banner for the `lines`-th row of a chain (none for the first).
    virtual void RemoveMultiLine(int lines) = 0;
    virtual void ShowContinuePanel(const StageSummary& game) = 0;
    virtual void ShowGameOverPanel(const StageSummary& game) = 0;
    virtual void ShowItemSelectPanel() = 0;
    virtual void ShowHidePausePanel(bool show) = 0;
    virtual void ShowGoldGroup() = 0;
    // A move on the bucket of this column was refused (a second move during its re-alignment, a
    // move during a row check): the screen gives the refusal's feedback. Nothing by default.
    virtual void MoveRefused(int /*bucketIndex*/) {}
    // A gold ring of this column was cleared with its row. Nothing by default.
    virtual void GoldRingCollected(int /*bucketIndex*/) {}
    // A ring landed and left this column two rings from overflowing. Nothing by default.
    virtual void ColumnInDanger(int /*bucketIndex*/) {}
    // A ring found no room in this column: the game fails. Nothing by default.
    virtual void ColumnOverflowed(int /*bucketIndex*/) {}
    // The states the continue and game-over windows report back to.
    virtual void SetContinueState(BaseState* state) = 0;
    virtual void SetGameOverState(BaseState* state) = 0;
};

// The background canvas, behind the buckets.
class IStageBackgroundCanvas {
  public:
    virtual ~IStageBackgroundCanvas() = default;

    // A new board: the bucket area sized to the level, the best score shown.
    virtual void Init(const LevelData& levelData, const StageBoardLayout& board) = 0;
    // The next level of the same board (the front canvas's ResetByLevel is its level-up moment).
    virtual void ResetByLevel(const LevelData& levelData, const StageBoardLayout& board) = 0;
    // Every frame of a running game: the score, the meters and the columns' danger follow the game.
    virtual void UpdateUI(const StageProgress& progress) = 0;
};

// The flash over a removed row, a component of the object that GameStageManager::fxRemoveLinePrefNew_
// makes. The stage places the object on the row, then calls Init and Play; the flash removes
// itself.
class IStageRowEffect {
  public:
    virtual ~IStageRowEffect() = default;

    // Fits the flash to the board of the difficulty in play.
    virtual void Init() = 0;
    virtual void Play() = 0;
};
