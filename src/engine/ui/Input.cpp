#include "engine/ui/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Subsystems.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowEvents.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

struct Queued {
    enum class Kind { Key, Pointer, Wheel } kind = Kind::Pointer;
    KeyCode key = Key::None;
    bool down = false;
    // A tap of a script or test while a window is open: pushed as a real SDL event when due.
    bool viaWindow = false;
    PointerAction action = PointerAction::Press;
    Vector2 screen;
    Vector2 wheel;
    int delayFrames = 0;
};

// The left stick stands for the d-pad: pushed past half-way it presses, back under a third it lets go.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 10923;

struct Controller {
    SDL_GameController* handle = nullptr;
    int stickX = 0, stickY = 0;  // -1, 0 or 1: the d-pad direction the stick holds
};

void CloseControllers(std::map<int32_t, Controller>& controllers, bool& started);

// The keys, the queue and the controllers of one Runtime: a new Runtime starts with none of the
// last one's, and the controllers it opened are closed when it goes.
struct State : Subsystem {
    bool attached = false;  // the frame's input phase processes this state
    std::vector<Queued> queue;
    std::set<KeyCode> held, down, up, repeated;
    void (*pump)() = nullptr;
    InputDevice lastDevice = InputDevice::Pointer;
    bool controllersStarted = false;
    // Frames pumped since the window opened: controllers start on the second, after the first
    // frame is on the screen (SDL's joystick start-up takes a few milliseconds).
    int pumpedFrames = 0;
    std::map<int32_t, Controller> controllers;  // by joystick instance id
    ~State() override { CloseControllers(controllers, controllersStarted); }
};

// The current Runtime's input, made on first use; null without a Runtime.
State* S() {
    return Subsystems::Current<State>();
}

// The current Runtime's input once Input is attached to it (its frames process it); null otherwise.
State* Attached() {
    State* s = Subsystems::Find<State>();
    return s && s->attached ? s : nullptr;
}

void Queue(const Queued& q) {
    if (State* s = S()) s->queue.push_back(q);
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

void QueueKey(KeyCode key, bool down) {
    Queued q;
    q.kind = Queued::Kind::Key;
    q.key = Normalize(key);
    q.down = down;
    Queue(q);
}

// B is the back key everywhere, as well as a button of its own.
void PadButton(int button, bool down) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    QueueKey(Key::Pad(button), down);
    if (button == SDL_CONTROLLER_BUTTON_B) QueueKey(Key::Back, down);
}

// Between the two thresholds the answer depends on the direction already held, so a stick
// trembling near one of them does not press again and again: 14000 stays 1 if current is 1, but
// gives 0 if current is 0.
int StickDirection(int current, int value) {
    if (value <= -kStickPress) return -1;
    if (value >= kStickPress) return 1;
    if (current < 0 && value < -kStickRelease) return -1;
    if (current > 0 && value > kStickRelease) return 1;
    return 0;
}

// Moves the stick's held d-pad directions to (x, y), pressing and letting go as d-pad buttons.
void MoveStick(Controller& c, int x, int y) {
    auto change = [](int from, int to, int negative, int positive) {
        if (from == to) return;
        // The old direction is let go before the new one is pressed, so a flick from -1 to 1 does
        // not hold left and right together.
        if (from != 0) PadButton(from < 0 ? negative : positive, false);
        if (to != 0) PadButton(to < 0 ? negative : positive, true);
    };
    change(c.stickX, x, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    change(c.stickY, y, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    c.stickX = x;
    c.stickY = y;
}

void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    State* s = S();
    if (!s) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (s->controllers.count(id)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
        return;
    }
    s->controllers[id].handle = handle;
    const char* name = SDL_GameControllerName(handle);
    Log::Info(std::string("Game controller added: ") + (name ? name : "unnamed"));
}

// Controllers come with the window: those plugged in already arrive as "added" events.
void StartControllers(State& s) {
    if (s.controllersStarted) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
        return;
    }
    s.controllersStarted = true;
}

void CloseControllers(std::map<int32_t, Controller>& controllers, bool& started) {
    for (auto& [id, c] : controllers) SDL_GameControllerClose(c.handle);
    controllers.clear();
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

// Puts a due tap of a script or test into SDL's queue, for the window's pump to read back.
void PushWindowEvent(const Queued& q) {
    SDL_Event ev{};
    if (Key::IsPad(q.key)) {
        ev.type = q.down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        ev.cbutton.which = -1;
        ev.cbutton.button = static_cast<Uint8>(q.key - Key::PadBase);
        ev.cbutton.state = q.down ? SDL_PRESSED : SDL_RELEASED;
    } else {
        ev.type = q.down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.state = q.down ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = q.key;
        ev.key.keysym.scancode = SDL_GetScancodeFromKey(q.key);
    }
    ev.common.timestamp = SDL_GetTicks();
    if (SDL_PushEvent(&ev) < 0) {
        // A full queue: the tap is not lost, it takes effect directly.
        Queued direct = q;
        direct.viaWindow = false;
        Queue(direct);
    }
}

// Whenever Input is part of the program, an open display's events come here: the display is pumped
// at the start of each frame's input processing and its pointer and keys are queued like any other.
[[maybe_unused]] const bool g_takesWindowInput = [] {
    WindowInput in;
    in.attach = [](void (*pump)()) {
        Input::Attach();
        Input::SetPump(pump);
        if (State* s = S()) s->pumpedFrames = 0;
    };
    in.detach = [] {
        Input::SetPump(nullptr);
        if (State* s = S()) CloseControllers(s->controllers, s->controllersStarted);
    };
    in.keyRepeat = [](int32_t keyCode) {
        if (State* s = S()) s->repeated.insert(Normalize(static_cast<KeyCode>(keyCode)));
    };
    in.wheel = [](Vector2 screen_px, float x, float y) {
        Queued q;
        q.kind = Queued::Kind::Wheel;
        q.screen = screen_px;
        q.wheel = {x, y};
        Queue(q);
    };
    in.controllerAdded = [](int32_t deviceIndex) { OpenController(deviceIndex); };
    in.controllerRemoved = [](int32_t instanceId) {
        State* s = S();
        if (!s) return;
        auto it = s->controllers.find(instanceId);
        if (it == s->controllers.end()) return;
        MoveStick(it->second, 0, 0);
        SDL_GameControllerClose(it->second.handle);
        s->controllers.erase(it);
        // Buttons held while it was pulled out are let go, so none stays pressed.
        const std::set<KeyCode> held = s->held;
        for (KeyCode k : held) {
            if (Key::IsPad(k)) PadButton(k - Key::PadBase, false);
        }
        Log::Info("Game controller removed.");
    };
    in.controllerButton = [](int32_t, int32_t button, bool down) { PadButton(button, down); };
    in.controllerAxis = [](int32_t instanceId, int32_t axis, int32_t value) {
        Controller fallback;
        State* s = S();
        Controller* found = nullptr;
        if (s) {
            auto it = s->controllers.find(instanceId);
            if (it != s->controllers.end()) found = &it->second;
        }
        Controller& c = found ? *found : fallback;
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) MoveStick(c, StickDirection(c.stickX, value), c.stickY);
        if (axis == SDL_CONTROLLER_AXIS_LEFTY) MoveStick(c, c.stickX, StickDirection(c.stickY, value));
    };
    in.pointer = [](WindowPointer action, Vector2 screen_px) {
        Input::QueuePointerScreen(FromWindow(action), screen_px);
    };
    in.key = [](int32_t keyCode, bool down) { Input::InjectKey(static_cast<KeyCode>(keyCode), down); };
    SetWindowInput(in);
    return true;
}();

}  // namespace

// A stored value is taken only inside its range, ends included; otherwise the default stays and a
// warning is logged. A KeyRepeatDelay of 3 is ignored, as the longest allowed is 2. A missing key
// keeps the default silently.
KeyRepeat KeyRepeat::FromPreferences() {
    KeyRepeat r;
    const PreferenceStore& prefs = PreferenceStore::Current();
    auto read = [&prefs](const char* key, float lo, float hi, float& out) {
        if (!prefs.HasKey(key)) return;
        const float v = prefs.GetFloat(key, out);
        if (std::isfinite(v) && v >= lo && v <= hi) {
            out = v;
        } else {
            Log::Warning(std::string("Ignoring the key repeat setting ") + key + ": " + std::to_string(v) +
                         " s is outside " + std::to_string(lo) + ".." + std::to_string(hi) + " s.");
        }
    };
    read("KeyRepeatDelay", 0.05f, 2.0f, r.delay_s);
    read("KeyRepeatInterval", 0.02f, 1.0f, r.interval_s);
    return r;
}

// Returns how many steps a held key makes in this frame: 1 at once, none until the delay is over,
// then one per interval. With delay 0.4, interval 0.1 and frames of 0.25 s the calls give 1, 0
// (0.15 left) and 2. Letting go restarts the cycle.
int KeyRepeater::Update(bool held, float dt) {
    if (!held) {
        held_ = false;
        return 0;
    }
    if (!held_) {
        held_ = true;
        untilNext_ = timing.delay_s;
        return 1;
    }
    // A long frame yields at most 64 steps; what is still due stays in untilNext_ for the next
    // call. The lower bound on the interval makes the loop advance even when it is zero.
    int steps = 0;
    untilNext_ -= dt;
    // A little slack, so that frames adding up to the delay reach it despite rounding.
    while (untilNext_ <= 1e-4f && steps < 64) {
        ++steps;
        untilNext_ += std::max(timing.interval_s, 0.001f);
    }
    return steps;
}

void Input::Attach() {
    Runtime* rt = Runtime::Current();
    State* s = S();
    if (!rt || !s || s->attached) return;
    s->attached = true;
    // What was queued before the Runtime's frames took input is not played.
    s->queue.clear();
    EventSystem::Reset();
    rt->inputPhase.Subscribe([] { Input::ProcessFrame(); });
}

void Input::SetPump(void (*pump)()) {
    if (State* s = S()) s->pump = pump;
}

void Input::Reset() {
    State* state = S();
    if (!state) return;
    State& s = *state;
    s.queue.clear();
    s.held.clear();
    s.down.clear();
    s.up.clear();
    s.repeated.clear();
    s.lastDevice = InputDevice::Pointer;
    EventSystem::Reset();
}

bool Input::GetKey(KeyCode key) {
    const State* s = Attached();
    return s && s->held.count(Normalize(key)) > 0;
}
bool Input::GetKeyDown(KeyCode key) {
    const State* s = Attached();
    return s && s->down.count(Normalize(key)) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
    const State* s = Attached();
    return s && s->up.count(Normalize(key)) > 0;
}

bool Input::GetKeyRepeat(KeyCode key) {
    const State* s = Attached();
    return s && s->repeated.count(Normalize(key)) > 0;
}
bool Input::GetAnyKey(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return GetKey(k); });
}
bool Input::GetAnyKeyDown(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return GetKeyDown(k); });
}

InputDevice Input::LastDevice() {
    const State* s = Subsystems::Find<State>();
    return s ? s->lastDevice : InputDevice::Pointer;
}
void Input::SetLastDevice(InputDevice device) {
    if (State* s = S()) s->lastDevice = device;
}
int Input::ControllerCount() {
    const State* s = Subsystems::Find<State>();
    return s ? static_cast<int>(s->controllers.size()) : 0;
}

void Input::InjectKey(KeyCode key, bool down) {
    Attach();
    QueueKey(key, down);
}

void Input::InjectKeyTap(KeyCode key) {
    Attach();
    Queued q;
    q.kind = Queued::Kind::Key;
    q.key = Normalize(key);
    q.down = true;
    const State* s = Subsystems::Find<State>();
    q.viaWindow = s && s->pump != nullptr;
    Queue(q);
    q.down = false;
    q.delayFrames = 1;
    Queue(q);
}

KeyCode Input::KeyFromName(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "back" || lower == "escape") return Key::Back;
    if (lower == "menu" || lower == "f1") return Key::Menu;
    static const std::map<std::string, KeyCode> pads = {
        {"pad_a", Key::PadA},         {"pad_b", Key::PadB},         {"pad_x", Key::PadX},
        {"pad_y", Key::PadY},         {"pad_start", Key::PadStart}, {"pad_back", Key::PadBack},
        {"pad_up", Key::PadUp},       {"pad_down", Key::PadDown},   {"pad_left", Key::PadLeft},
        {"pad_right", Key::PadRight},
    };
    if (auto it = pads.find(lower); it != pads.end()) return it->second;
    // Other names go to SDL as given; one it does not know yields SDLK_UNKNOWN, which
    // InjectKeyTapByName turns into false.
    return SDL_GetKeyFromName(name.c_str());
}

bool Input::InjectKeyTapByName(const std::string& name) {
    const KeyCode k = KeyFromName(name);
    if (k == SDLK_UNKNOWN) return false;
    InjectKeyTap(k);
    return true;
}

// Scales the reference area to fit whole inside the screen and centres it. On a screen as high as
// the reference and twice as wide, s is 1 and ox is half the reference width, leaving bars left
// and right.
Vector2 Input::ReferenceToScreen(Vector2 ref) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float s = std::min(w / Screen::kReferenceWidth, h / Screen::kReferenceHeight);
    const float ox = (w - Screen::kReferenceWidth * s) * 0.5f, oy = (h - Screen::kReferenceHeight * s) * 0.5f;
    return {ox + ref.x * s, oy + ref.y * s};
}

// The inverse of ReferenceToScreen. Points in the bars beside the area come out below zero or
// beyond the reference size, without clamping.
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
    q.kind = Queued::Kind::Pointer;
    q.action = action;
    q.screen = screen_px;
    Queue(q);
}

void Input::ProcessFrame() {
    State* attached = Attached();
    if (!attached) return;
    State& s = *attached;
    s.down.clear();
    s.up.clear();
    s.repeated.clear();
    std::vector<Queued> now, later;
    for (Queued& q : s.queue) {
        if (q.delayFrames > 0) {
            --q.delayFrames;
            later.push_back(q);
        } else if (q.viaWindow && s.pump) {
            PushWindowEvent(q);
        } else {
            now.push_back(q);
        }
    }
    s.queue.swap(later);
    // The window's events (and the taps just pushed) come after what was queued before.
    const size_t waiting = s.queue.size();
    if (s.pump && s.pumpedFrames < 2 && ++s.pumpedFrames == 2) StartControllers(s);
    if (s.pump) s.pump();
    for (size_t i = waiting; i < s.queue.size(); ++i) now.push_back(s.queue[i]);
    s.queue.resize(waiting);
    for (const Queued& q : now) {
        switch (q.kind) {
            case Queued::Kind::Key:
                if (q.down) {
                    if (!s.held.count(q.key)) s.down.insert(q.key);
                    s.held.insert(q.key);
                    const bool pad = Key::IsPad(q.key) || (q.key == Key::Back && s.held.count(Key::PadB));
                    s.lastDevice = pad ? InputDevice::Gamepad : InputDevice::Keyboard;
                } else if (s.down.count(q.key) && s.held.count(q.key)) {
                    // Let go within the frame it went down in: held for this frame and let go in
                    // the next, so a press shorter than a frame still counts as a tap.
                    Queued up = q;
                    up.viaWindow = false;
                    up.delayFrames = 0;
                    s.queue.push_back(up);
                } else {
                    if (s.held.erase(q.key) || s.down.count(q.key)) s.up.insert(q.key);
                }
                break;
            case Queued::Kind::Pointer:
                if (q.action == PointerAction::Press) s.lastDevice = InputDevice::Pointer;
                EventSystem::Route(q.action, q.screen);
                break;
            case Queued::Kind::Wheel:
                EventSystem::Scroll(q.screen, q.wheel);
                break;
        }
    }
    EventSystem::Navigate();
}

}  // namespace engine
