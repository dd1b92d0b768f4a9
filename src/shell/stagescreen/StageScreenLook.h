#pragma once
// What makes the stage screen look finished, added to the stage scene once its builder has made
// the board and both canvases: the night sky with its meteor, the look of the chain banner, the
// floating score and the row flash, the pause and score-list keys, the desktop keys, and the
// windows the stage's states open (continue, game over with the share card, pause, score list),
// connected to the front canvas through its window links.

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class GameStageManager;

void AttachStageWindows(GameStageManager& stage, engine::Camera& camera);

// The overlay canvas the stage's windows stand on (made by AttachStageWindows), or null.
engine::GameObject* StageWindowCanvas();
