#pragma once
// Builds the stage scene (SceneType GameStage) in one place: the stage's own board from
// stage/StageBoard.h drawn with the game's art, then the whole stage screen around it, each piece
// once: both stage-screen canvases, the row flash, the floating score and the chain banner, the
// night sky with its meteor, and the window canvas with the windows the stage's states open
// (StageScreenLook.h), all connected to the stage controller, which then starts.

namespace engine {
class Scene;
}
class StageHost;
class GameStageManager;

// The scene as the application loads it: the stage talks to StageHost::Default().
void BuildGameStageScene(engine::Scene& scene);
// The same scene connected to `host`; returns the stage controller.
GameStageManager* BuildGameStageScene(engine::Scene& scene, StageHost* host);
