#pragma once
// Builds the stage scene (SceneType GameStage): the stage controller with its board, mover and
// touch sensor, the ring and bucket templates, both stage-screen canvases and the effects.

namespace engine {
class Scene;
}
class StageHost;
class GameStageManager;

// The scene as the application loads it: the stage talks to StageHost::Default().
void BuildGameStageScene(engine::Scene& scene);
// The same scene connected to `host`; returns the stage controller.
GameStageManager* BuildGameStageScene(engine::Scene& scene, StageHost* host);
