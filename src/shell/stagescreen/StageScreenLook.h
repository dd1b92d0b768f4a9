#pragma once
// The second half of the stage screen's builder (GameStageScene.cpp calls it once the board and
// both canvases stand): the night sky with its meteor, the look of the chain banner, the floating
// score and the row flash, the pause and score-list keys, the desktop keys, and the windows the
// stage's states open (continue, game over with the share card, pause, score list), connected to
// the front canvas through its window links.

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class GameStageManager;
class GameStageUiCanvas;

void AttachStageWindows(GameStageManager& stage, GameStageUiCanvas* ui, engine::Camera& camera);

// The overlay canvas the stage's windows stand on (made by AttachStageWindows), or null.
engine::GameObject* StageWindowCanvas();
