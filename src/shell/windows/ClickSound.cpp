/*
 * Plays the shared button click and the opening and closing sounds of frames, using a set of frame
 * addresses to remember which ones were opened with a sound.
 */
#include "shell/windows/ClickSound.h"

#include <set>

#include "engine/core/GameObject.h"
#include "shell/windows/MenuRoots.h"

namespace {

std::set<const engine::GameObject*>& OpenedFrames() {
    static std::set<const engine::GameObject*> opened;
    return opened;
}

}  // namespace

void PlayFrameSound(const engine::GameObject& frame, bool show) {
    // Compares with the frame's present state, so callers must call this before SetActive.
    if (show == frame.activeSelf()) return;
    if (show) {
        OpenedFrames().insert(&frame);
        PlayWindowSound(true);
    } else if (OpenedFrames().erase(&frame) > 0) {
        // A successful erase means the opening was heard; a frame built open was not in the set
        // and closes silently.
        PlayWindowSound(false);
    }
}

void PlayNormalClick() {
    PlayButtonClick();
}
