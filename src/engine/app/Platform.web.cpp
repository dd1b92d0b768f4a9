// The browser's side of the platform seam. The page owns the loop: each animation frame runs one
// of the application's frames, paced by the browser (the application never sleeps). Run does not
// return: the frames go on after main has returned, so the application and everything its
// frames use live on the heap.
#include <emscripten.h>

#include <functional>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/Display.h"

namespace engine {
namespace {

// Tells the page once the first frame with something on it has been drawn (its first-frame mark;
// the entry scene's empty frames do not count).
void NoticeFirstPicture() {
    static bool told = false;
    if (told) return;
    const Display* display = Display::Current();
    if (!display || display->DrawnFrames() == 0 || display->LastFrameQuads() == 0) return;
    told = true;
    EM_ASM({
        if (Module["onFirstFrame"]) Module["onFirstFrame"]();
    });
}

void OneFrame(void* arg) {
    auto* app = static_cast<Application*>(arg);
    const bool going = app->Frame();
    NoticeFirstPicture();
    if (going) return;
    app->Finish();
    emscripten_cancel_main_loop();
    // The page hears that the game has ended (web/shell.js).
    EM_ASM(
        {
            if (Module["onGameEnded"]) Module["onGameEnded"]($0);
        },
        app->ExitCode());
}

}  // namespace

bool DisplayAvailable() {
    return true;
}

bool TouchScreenFirst() {
    // A coarse pointer (a finger) is the main one, or the page has touch points and no fine pointer.
    static const bool touch = EM_ASM_INT({
        if (typeof window == "undefined" || !window.matchMedia) return 0;
        if (window.matchMedia("(pointer: coarse)").matches) return 1;
        return navigator.maxTouchPoints > 0 && !window.matchMedia("(any-pointer: fine)").matches ? 1 : 0;
    });
    return touch;
}

namespace {

// Until the application's frames run (the work before them, engine::RunBeforeFrames), the page's
// pause waits here.
bool& PausedBeforeStart() {
    static bool paused = false;
    return paused;
}
bool& FramesRunning() {
    static bool running = false;
    return running;
}

struct BeforeFrames {
    std::function<float()> step;
    std::function<int()> then;
};

void OneStepBefore(void* arg) {
    auto* before = static_cast<BeforeFrames*>(arg);
    const float done = before->step();
    EM_ASM(
        {
            if (Module["onPreparing"]) Module["onPreparing"]($0);
        },
        done);
    if (done < 1.0f) return;
    emscripten_cancel_main_loop();
    const std::function<int()> then = std::move(before->then);
    delete before;
    then();
}

}  // namespace

int RunBeforeFrames(std::function<float()> step, std::function<int()> then) {
    if (!EM_ASM_INT({ return typeof document != "undefined"; })) {
        while (step() < 1.0f) {
        }
        return then();
    }
    // 1: main does not go on past here; the work goes on in the animation frames.
    emscripten_set_main_loop_arg(&OneStepBefore, new BeforeFrames{std::move(step), std::move(then)}, 0, 1);
    return 0;
}

int RunFrames(Application& app) {
    // Outside a page (the test programs under node) nothing calls back between frames: the frames
    // run here, as on the desktop.
    if (!EM_ASM_INT({ return typeof document != "undefined"; })) {
        while (app.Frame()) {
        }
        return app.Finish();
    }
    app.SetFrameRateCap(0);
    // The page may have gone away (hidden, or held sideways) before the application was there.
    if (PausedBeforeStart()) app.GetRuntime().SetApplicationPaused(true);
    FramesRunning() = true;
    // 0 frames per second: one frame per animation frame; 1: main does not go on past here.
    emscripten_set_main_loop_arg(&OneFrame, &app, 0, 1);
    return 0;
}

}  // namespace engine

// The page was hidden (1) or shown again (0). A hidden page gets no animation frames, so one frame
// runs here and then: the game hears OnApplicationPause (and saves) before the tab may be closed.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_pause(int paused) {
    engine::Application* app = engine::Application::Current();
    if (!app || !engine::FramesRunning()) {
        engine::PausedBeforeStart() = paused != 0;
        return;
    }
    app->GetRuntime().SetApplicationPaused(paused != 0);
    if (paused != 0) app->Frame();
}
