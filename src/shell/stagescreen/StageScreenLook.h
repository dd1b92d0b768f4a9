#pragma once
// The pieces of the stage screen's look and its windows, each built once by the scene builder
// (GameStageScene.cpp) once the board and both canvases stand: the night sky with its meteor, the
// chain banner, the floating score and the row flash; then the pause key, the desktop keys, and the
// windows the stage's states open (continue, game over with the share card, pause, score list),
// connected to the front canvas through its window links.

#include "engine/core/Template.h"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine
class FxBackground;
class GameStageManager;
class GameStageUiCanvas;

// The night sky far behind the board, stretched over more than the widest screen.
void BuildSky(engine::Camera& camera);
// A streak of light that falls across the sky behind the board now and then.
FxBackground* BuildMeteor(engine::Camera& camera);

// The DOUBLE/TRIPLE/QUATER banner on `canvas` (hidden): the text the front canvas switches on and
// off, shown on a glowing face that pops in every time it blinks on.
engine::Text* BuildChainBanner(engine::GameObject& canvas);
// The level-up banner on `canvas` (hidden): "Level up!" over the new level's number on a glow,
// popping in each time it is shown. Returns the banner; `levelLine` is its second line.
engine::GameObject* BuildLevelUpBanner(engine::GameObject& canvas, engine::Text** title,
                                       engine::Text** levelLine);
// The floating score over a removed row: it pops up, rises and fades, then removes itself.
engine::Template FloatingScoreTemplate();
// The row flash: a band of light across the row, a bright core, and sparks flying off both ends.
engine::Template RowFlashTemplate();

// The overlay canvas with the stage's windows and keys, connected to `ui` (which then holds the
// canvas as its windowCanvas_); returns the canvas.
engine::GameObject* AttachStageWindows(GameStageManager& stage, GameStageUiCanvas& ui);
