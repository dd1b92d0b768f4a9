#pragma once

namespace engine {
class GameObject;
}
// The shared button click of the stage's windows and the tutorial.

void PlayNormalClick();

// The window sound of a frame about to be shown or hidden: the opening sound when it goes from
// hidden to shown, the closing one when a frame shown this way is hidden again (not the first
// hiding of a window built open).
void PlayFrameSound(const engine::GameObject& frame, bool show);
