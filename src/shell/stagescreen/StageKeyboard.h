#pragma once
// The desktop player's keys on the stage: Left and Right move the mover one column, Down pulls the
// bucket's bottom ring into the mover, Up pushes the mover's top ring into the bucket, and Escape
// (the phone's back key, through the back-key stack) pauses a game, closes the dialog on top, or
// answers the window that waits.
// The moves go through the same bucket gestures as the pointer.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

class Bucket;
class GameStageManager;

class StageKeyboard : public engine::Component {
  public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;
    // Dialogs over the stage, topmost first: each closes its dialog and answers true when it was
    // open, so Escape closes one dialog at a time.
    std::vector<std::function<bool()>> closeDialogs_;
    // Resumes a paused game (hides the pause panel, then the stage's OnOptionWindowClosed).
    std::function<void()> resume_;

    void OnLeftKey();
    void OnRightKey();
    void OnDownKey();
    void OnUpKey();
    void OnBackKey();

    // The column the mover stands under, or -1.
    int MoverColumn() const;

  protected:
    void Update() override;

  private:
    bool CanMove() const;
    void MoveSideways(int direction);
};
