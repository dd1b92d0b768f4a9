#include "engine/ui/Input.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowEvents.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

struct Queued {
    bool isKey = false;
    KeyCode key = Key::None;
    bool down = false;
    PointerAction action = PointerAction::Press;
    Vector2 screen;
    int delayFrames = 0;
};

struct State {
    uint64_t runtimeId = 0;
    std::vector<Queued> queue;
    std::set<KeyCode> held, down, up;
    void (*pump)() = nullptr;
};

State& S() {
    static State s;
    return s;
}

bool ForCurrentRuntime() {
    Runtime* rt = Runtime::Current();
    return rt && rt->Id() == S().runtimeId;
}

// The phone's back and menu keys are the same keys as Escape and F1 to the game.
KeyCode Normalize(KeyCode k) {
    if (k == SDLK_AC_BACK) return Key::Back;
    if (k == SDLK_MENU || k == SDLK_APPLICATION) return Key::Menu;
    return k;
}

PointerAction FromWindow(WindowPointer p) {
    switch (p) {
        case WindowPointer::Press:
            return PointerAction::Press;
        case WindowPointer::Drag:
            return PointerAction::Drag;
        case WindowPointer::Release:
            return PointerAction::Release;
    }
    return PointerAction::Release;
}

// Whenever Input is part of the program, an open display's events come here: the display is pumped
// at the start of each frame's input processing and its pointer and keys are queued like any other.
[[maybe_unused]] const bool g_takesWindowInput = [] {
    WindowInput in;
    in.attach = [](void (*pump)()) {
        Input::Attach();
        Input::SetPump(pump);
    };
    in.detach = [] { Input::SetPump(nullptr); };
    in.pointer = [](WindowPointer action, Vector2 screen_px) {
        Input::QueuePointerScreen(FromWindow(action), screen_px);
    };
    in.key = [](int32_t keyCode, bool down) { Input::InjectKey(static_cast<KeyCode>(keyCode), down); };
    SetWindowInput(in);
    return true;
}();

}  // namespace

void Input::Attach() {
    Runtime* rt = Runtime::Current();
    if (!rt || rt->Id() == S().runtimeId) return;
    State& s = S();
    s.runtimeId = rt->Id();
    s.queue.clear();
    s.held.clear();
    s.down.clear();
    s.up.clear();
    EventSystem::Reset();
    rt->inputPhase.Subscribe([] { Input::ProcessFrame(); });
}

void Input::SetPump(void (*pump)()) {
    S().pump = pump;
}

void Input::Reset() {
    State& s = S();
    s.queue.clear();
    s.held.clear();
    s.down.clear();
    s.up.clear();
    EventSystem::Reset();
}

bool Input::GetKey(KeyCode key) {
    return ForCurrentRuntime() && S().held.count(Normalize(key)) > 0;
}
bool Input::GetKeyDown(KeyCode key) {
    return ForCurrentRuntime() && S().down.count(Normalize(key)) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return ForCurrentRuntime() && S().up.count(Normalize(key)) > 0;
}

void Input::InjectKey(KeyCode key, bool down) {
    Attach();
    Queued q;
    q.isKey = true;
    q.key = Normalize(key);
    q.down = down;
    S().queue.push_back(q);
}

void Input::InjectKeyTap(KeyCode key) {
    Attach();
    Queued q;
    q.isKey = true;
    q.key = Normalize(key);
    q.down = true;
    S().queue.push_back(q);
    q.down = false;
    q.delayFrames = 1;
    S().queue.push_back(q);
}

KeyCode Input::KeyFromName(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "back" || lower == "escape") return Key::Back;
    if (lower == "menu" || lower == "f1") return Key::Menu;
    return SDL_GetKeyFromName(name.c_str());
}

bool Input::InjectKeyTapByName(const std::string& name) {
    const KeyCode k = KeyFromName(name);
    if (k == SDLK_UNKNOWN) return false;
    InjectKeyTap(k);
    return true;
}

Vector2 Input::ReferenceToScreen(Vector2 ref) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float s = std::min(w / Screen::kReferenceWidth, h / Screen::kReferenceHeight);
    const float ox = (w - Screen::kReferenceWidth * s) * 0.5f, oy = (h - Screen::kReferenceHeight * s) * 0.5f;
    return {ox + ref.x * s, oy + ref.y * s};
}

Vector2 Input::ScreenToReference(Vector2 p) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float s = std::min(w / Screen::kReferenceWidth, h / Screen::kReferenceHeight);
    const float ox = (w - Screen::kReferenceWidth * s) * 0.5f, oy = (h - Screen::kReferenceHeight * s) * 0.5f;
    return {(p.x - ox) / s, (p.y - oy) / s};
}

void Input::InjectPointer(PointerAction action, float x_refpx, float y_refpx) {
    QueuePointerScreen(action, ReferenceToScreen({x_refpx, y_refpx}));
}

void Input::QueuePointerScreen(PointerAction action, Vector2 screen_px) {
    Attach();
    Queued q;
    q.action = action;
    q.screen = screen_px;
    S().queue.push_back(q);
}

void Input::ProcessFrame() {
    State& s = S();
    if (!ForCurrentRuntime()) return;
    s.down.clear();
    s.up.clear();
    if (s.pump) s.pump();
    std::vector<Queued> now, later;
    for (Queued& q : s.queue) {
        if (q.delayFrames > 0) {
            --q.delayFrames;
            later.push_back(q);
        } else {
            now.push_back(q);
        }
    }
    s.queue.swap(later);
    for (const Queued& q : now) {
        if (q.isKey) {
            if (q.down) {
                if (!s.held.count(q.key)) s.down.insert(q.key);
                s.held.insert(q.key);
            } else {
                if (s.held.erase(q.key) || s.down.count(q.key)) s.up.insert(q.key);
            }
        } else {
            EventSystem::Route(q.action, q.screen);
        }
    }
}

}  // namespace engine
