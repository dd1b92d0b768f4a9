#pragma once
// What the stage asks of its screen. The stage's states and its controller drive the screen only
// through these: the front canvas (floating scores, the chain banner, the gates, the gold display
// and the panels), the background canvas behind the buckets (the bucket area, the meters and the
// score texts) and the flash over a removed row. The game's stage screen implements them; a test
// may give the stage a screen that only records what it was asked.

#include "stage/StageStateManager.h"

class LevelData;

// The front canvas, in front of the board.
class IStageUiCanvas {
  public:
    virtual ~IStageUiCanvas() = default;

    // A new board: the level's gates, the windows connected, every panel hidden.
    virtual void Init(const LevelData& levelData) = 0;
    // The next level of the same board.
    virtual void ResetByLevel(const LevelData& levelData) = 0;
    virtual void HidePanels() = 0;
    // The points of a removed row rising over it, in the ring type's colour.
    virtual void ShowFxAddScore(int torusTypeId, int score, float xScore, float worldPosY) = 0;
    // The chain bonus a row of a chain earned on top of its points (1,000 for the second row ...),
    // asked for right after that row's floating score, over the same row. Nothing by default.
    virtual void ShowChainBonus(int /*bonus*/, float /*worldPosY*/) {}
    // The chain banner for the `lines`-th row of a chain (none for the first).
    virtual void RemoveMultiLine(int lines) = 0;
    virtual void ShowContinuePanel() = 0;
    virtual void ShowGameOverPanel() = 0;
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
    virtual void Init(const LevelData& levelData) = 0;
    // The next level of the same board.
    virtual void ResetByLevel(const LevelData& levelData) = 0;
    // Every frame of a running game: the score and the combo meter follow the game.
    virtual void UpdateUI() = 0;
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
