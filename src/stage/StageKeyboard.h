#pragma once
// The desktop player's keys on the stage: Left/A and Right/D move the mover (the cart) one column,
// and held they repeat after a short delay at a steady rate (engine::KeyRepeat, from the
// preferences); Down/S pulls the bucket's bottom ring into the mover, Up/W pushes the mover's top
// ring into the bucket; P pauses and resumes; Escape (the phone's back key, through the back-key
// stack) pauses a game, closes the dialog on top, or answers the window that waits. While paused,
// Space and Enter press the focused key of the pause panel, which opens on Resume.
// A controller: the d-pad or the left stick moves, A or d-pad down pulls, X or d-pad up pushes,
// Start pauses and resumes, B is back.
// The moves go to the stage's input boundary (recorded with the game), which makes the same bucket
// gestures as the pointer. While the game is played the keys'
// focus of the menus is off, so the arrows and Space belong to the play field.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Input.h"
#include "stage/StageReplay.h"

class Bucket;
class GameStageManager;

class StageKeyboard : public engine::Component {
  public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;
    // Dialogs over the stage, topmost first: each closes its dialog and answers true when it was
    // open, so Escape closes one dialog at a time.
    std::vector<std::function<bool()>> closeDialogs_;
    // Dialogs that may stand over the pause panel: while one is open, P does not resume.
    std::vector<std::function<bool()>> dialogOpen_;
    // Resumes a paused game (hides the pause panel, then the stage's OnOptionWindowClosed).
    std::function<void()> resume_;

    void OnLeftKey();
    void OnRightKey();
    void OnDownKey();
    void OnUpKey();
    void OnBackKey();
    // P or the controller's Start: pauses a game in play, resumes a paused one.
    void OnPauseKey();

    // The column the mover stands under, or -1.
    int MoverColumn() const;

  protected:
    void Update() override;

  private:
    engine::KeyRepeater left_, right_;
    bool repeatRead_ = false;

    bool CanMove() const;
    void Send(StageInputKind kind);
};
