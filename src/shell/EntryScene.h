#pragma once
// The entry scene: the two persistent roots. "Game Manager" carries the game manager, saving and
// loading, the rewarded video and the game's audio mixer; "Resource Manager" the shared pictures and
// the four shared sounds. Both are made from the game's roots (GameRoots must be up) and handed to
// them. The game manager's start-up then moves on to the main menu or the tutorial.

namespace engine {
class Scene;
}

void BuildEntryScene(engine::Scene& scene);
