// The desktop's side of the platform seam (the browser's is Platform.web.cpp).
#include <cstdlib>

#include "engine/app/Application.h"

namespace engine {

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool TouchScreenFirst() {
    return false;
}

int RunBeforeFrames(std::function<float()> step, std::function<int()> then) {
    while (step() < 1.0f) {
    }
    return then();
}

int RunFrames(Application& app) {
    while (app.Frame()) {
    }
    return app.Finish();
}

}  // namespace engine
