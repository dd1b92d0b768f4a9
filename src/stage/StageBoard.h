#pragma once
// Builds the stage's own part of the stage scene: the camera over the board, the stage controller
// with its ring look, the row of buckets (from the bucket template), the mover and the touch
// sensor. It draws nothing of its own: the pictures come from the caller. The controller waits
// inactive until the caller has attached a screen (stage/StageScreen.h) and switches it on.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
}
class GameStageManager;
class StageHost;

// The pictures of the board.
struct StageBoardArt {
    std::vector<engine::Sprite> torusImages;  // by type id
    std::vector<engine::Color> torusColors;   // by type id
    engine::Sprite specialTorus;
    engine::Sprite errorTorus;     // a type without an image
    engine::Sprite goldGlow;       // the halo just behind a gold ring
    engine::Sprite bucketGlass;    // a column's glass behind its rings (sliced)
    engine::Sprite bucketCover;    // the covering over a column's top
    engine::Sprite moverDefault;   // the six-ring mover (sliced)
    engine::Sprite moverExtended;  // the eight-ring mover (sliced)
    engine::Template gainGold;     // the coin that rises from a removed gold ring; none when empty
};

namespace StageBoard {
// Height (stage coordinates) at which a bucket makes its next ring: above the tallest column.
constexpr float kCreateTorusPosY = 5.9f;
// Gates over the columns: as many as the widest board may use.
constexpr int kGateCount = 10;
// The camera shows 12.8 units from top to bottom around the board's origin.
constexpr float kOrthographicSize = 6.4f;
}  // namespace StageBoard

// The main camera over the board; its width always fits the board, whatever the screen's shape.
engine::Camera* BuildStageCamera();

// The controller, its ring look, the board, the mover and the touch sensor, connected to `host`.
// The controller's object is left inactive.
GameStageManager* BuildStageBoard(StageHost* host, const StageBoardArt& art);
