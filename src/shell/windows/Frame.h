#pragma once
// Windows show and hide through their parent object: the dialog and its backdrop together.

#include "engine/core/GameObject.h"
#include "shell/windows/ClickSound.h"

inline void ShowFrame(engine::Component& window, bool show) {
    engine::GameObject& self = window.gameObject();
    engine::GameObject& frame = self.parent() ? *self.parent() : self;
    PlayFrameSound(frame, show);
    frame.SetActive(show);
}

inline bool FrameShown(const engine::Component& window) {
    const engine::GameObject& self = window.gameObject();
    return (self.parent() ? *self.parent() : self).activeSelf();
}
