/*
 * Keeps one shared State of what is held and what went down or up this frame, fed by SetKey,
 * FeedPointer and the controller functions and read by the getters. A frame runs in order:
 * BeginFrame clears the last frame's edges, the events are fed in, then UpdateAxes moves the
 * smoothed axes towards the keys. Pointer input is kept twice, as current state for polling and as
 * an ordered list that TakePointerChanges hands over. Presses also note which device was used
 * last, and key changes are shown to the input observer.
 */
#include "engine/input/Input.h"

#include "engine/core/EventLog.h"
#include "engine/input/InputObserver.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace eng {
namespace {
// held lasts until the release; down and up are edges that last until the next BeginFrame.
struct KeyState {
    bool held = false, down = false, up = false;
};
struct State {
    std::unordered_map<SDL_Keycode, KeyState> keys;
    std::unordered_map<std::string, KeyState> buttons;
    float horizontal = 0, vertical = 0;
    Vector2 stickRaw;
    Vector2 mouse;
    KeyState mouseButton;
    // In order of landing, so the front one is the primary finger. A lifted finger stays listed
    // until the next BeginFrame, which lets readers see its release and last position.
    std::vector<Touch> touches;
    std::vector<PointerChange> changes;
    bool backDown = false;
    std::vector<SDL_GameController*> controllers;
    InputDevice device = InputDevice::Touch;
    int deviceChanges = 0;
};
State& state() {
    static State s;
    return s;
}
bool Held(SDL_Keycode k) {
    auto& keys = state().keys;
    auto it = keys.find(k);
    return it != keys.end() && it->second.held;
}
// Opposite directions cancel: left and right together give 0, while both right keys still give 1.
float Raw(SDL_Keycode neg1, SDL_Keycode neg2, SDL_Keycode pos1, SDL_Keycode pos2) {
    float v = 0;
    if (Held(pos1) || Held(pos2)) v += 1;
    if (Held(neg1) || Held(neg2)) v -= 1;
    return v;
}
// Smoothed axes reach full tilt in about a tenth of a second, as players expect.
constexpr float kAxisSpeed = 10.0f;
// Worn sticks rest a little off centre.
constexpr float kStickDeadZone = 0.2f;
// Moves by at most step and stops at the target. From 0.9 towards 1 with a step of 0.2 it gives 1,
// not 1.1.
float Approach(float from, float to, float step) {
    if (from < to) return std::min(to, from + step);
    return std::max(to, from - step);
}
// Edges come from changes of held, so a key repeat sets nothing. A press and release within one
// frame leave held false but both down and up true, so neither is lost.
void Press(KeyState& k, bool down) {
    if (down && !k.held) k.down = true;
    if (!down && k.held) k.up = true;
    k.held = down;
}
// Looks up without inserting; a button that was never fed gives null, which the getters read as
// not pressed.
const KeyState* Button(std::string_view name) {
    auto& b = state().buttons;
    auto it = b.find(std::string(name));
    return it == b.end() ? nullptr : &it->second;
}
// Face buttons as the battle controls; the right shoulder is the third skill.
const char* ButtonName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "Attack";
    case SDL_CONTROLLER_BUTTON_B:
        return "Dodge";
    case SDL_CONTROLLER_BUTTON_X:
        return "Skill1";
    case SDL_CONTROLLER_BUTTON_Y:
        return "Skill2";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "Skill3";
    // The d-pad, left to right like the quick slots on screen.
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "Quick1";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "Quick2";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "Quick3";
    default:
        return nullptr;
    }
}
// Sint16 reaches -32768, which divides to slightly below -1; the clamp brings it back to -1.
float StickValue(Sint16 v) {
    return std::clamp(v / 32767.0f, -1.0f, 1.0f);
}
} // namespace

bool Input::GetKey(SDL_Keycode key) {
    return Held(key);
}
bool Input::GetKeyDown(SDL_Keycode key) {
    auto& keys = state().keys;
    auto it = keys.find(key);
    return it != keys.end() && it->second.down;
}
bool Input::GetKeyUp(SDL_Keycode key) {
    auto& keys = state().keys;
    auto it = keys.find(key);
    return it != keys.end() && it->second.up;
}
bool Input::GetKey(std::string_view name) {
    // An unknown name becomes SDLK_UNKNOWN, which SetKey refuses to store, so it reads as not
    // pressed.
    return GetKey(KeyFromName(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(KeyFromName(name));
}

float Input::GetAxisRaw(std::string_view axis) {
    if (axis == "Horizontal") return Raw(SDLK_LEFT, SDLK_a, SDLK_RIGHT, SDLK_d);
    if (axis == "Vertical") return Raw(SDLK_DOWN, SDLK_s, SDLK_UP, SDLK_w);
    return 0;
}

float Input::GetAxis(std::string_view axis) {
    if (axis == "Horizontal") return state().horizontal;
    if (axis == "Vertical") return state().vertical;
    return 0;
}

bool Input::GetBackKeyDown() {
    return GetKeyDown(SDLK_ESCAPE) || state().backDown;
}

bool Input::GetButton(std::string_view name) {
    const KeyState* k = Button(name);
    return k && k->held;
}
bool Input::GetButtonDown(std::string_view name) {
    const KeyState* k = Button(name);
    return k && k->down;
}
bool Input::GetButtonUp(std::string_view name) {
    const KeyState* k = Button(name);
    return k && k->up;
}

Vector2 Input::ControllerStick() {
    Vector2 raw = state().stickRaw;
    float m = raw.Magnitude();
    // This return also keeps a centred stick from being divided by its zero length below.
    if (m < kStickDeadZone) return {};
    // Rescaled so that the edge of the dead zone reads 0 and full tilt reads 1.
    float scaled = std::min(1.0f, (m - kStickDeadZone) / (1 - kStickDeadZone));
    // The direction is kept and the length replaced: raw (0.6, 0) has length 0.6, scales to 0.4 /
    // 0.8 = 0.5 and gives (0.5, 0). A corner reading of (1, 1) is cut to length 1, about (0.71,
    // 0.71).
    return raw / m * scaled;
}

Vector2 Input::PointerPosition() {
    const State& s = state();
    // While a finger is listed it takes precedence over the mouse, including the frame in which it
    // lifts.
    return s.touches.empty() ? s.mouse : s.touches.front().position;
}
bool Input::PointerHeld() {
    const State& s = state();
    // Fingers that lifted this frame are still listed, so they have to be left out. Any other
    // finger counts here, while PointerDown and PointerUp look at the front one.
    return s.mouseButton.held ||
           std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) { return !t.ended; });
}
bool Input::PointerDown() {
    const State& s = state();
    return s.mouseButton.down || (!s.touches.empty() && s.touches.front().began);
}
bool Input::PointerUp() {
    const State& s = state();
    return s.mouseButton.up || (!s.touches.empty() && s.touches.front().ended);
}
int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}
const std::vector<Touch>& Input::touches() {
    return state().touches;
}

InputDevice Input::LastDevice() {
    return state().device;
}

int Input::DeviceChanges() {
    return state().deviceChanges;
}

const char* Input::DeviceName(InputDevice device) {
    switch (device) {
    case InputDevice::Touch:
        return "touch";
    case InputDevice::Mouse:
        return "mouse";
    case InputDevice::Keyboard:
        return "keyboard";
    case InputDevice::Controller:
        return "controller";
    }
    return "touch";
}

void Input::NoteDevice(InputDevice device) {
    State& s = state();
    // Repeated use of the same device is neither counted nor recorded, so the events file gets one
    // entry per switch.
    if (s.device == device) return;
    s.device = device;
    ++s.deviceChanges;
    EventLog::Record("input_device", {{"device", DeviceName(device)}});
}

SDL_Keycode Input::KeyFromName(std::string_view name) {
    // SDL needs a terminated string, which a string_view does not promise.
    std::string n(name);
    SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
    return k;
}

void Input::SetKey(SDL_Keycode key, bool down) {
    if (key == SDLK_UNKNOWN) return;
    // Android's back key is Escape to everything that reads keys.
    if (key == SDLK_AC_BACK) key = SDLK_ESCAPE;
    KeyState& k = state().keys[key];
    // Read before Press overwrites held. Key repeats and releases of a key that was not held
    // therefore reach neither the device note nor the observer.
    const bool changed = k.held != down;
    Press(k, down);
    if (changed && down) NoteDevice(InputDevice::Keyboard);
    if (changed)
        if (InputObserver* o = InputObserver::current()) o->OnKeyChanged(key, down);
}

void Input::FeedPointer(PointerChange::Kind kind, int pointerId, Vector2 position) {
    State& s = state();
    s.changes.push_back({kind, pointerId, position});
    // Moves and releases do not switch the device, so a mouse merely passing over the window
    // leaves the touch hints alone.
    if (kind == PointerChange::Kind::Down)
        NoteDevice(pointerId == kMousePointerId ? InputDevice::Mouse : InputDevice::Touch);
    if (pointerId == kMousePointerId) {
        s.mouse = position;
        if (kind != PointerChange::Kind::Move) Press(s.mouseButton, kind == PointerChange::Kind::Down);
        return;
    }
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [&](const Touch& t) { return t.fingerId == pointerId; });
    if (kind == PointerChange::Kind::Down) {
        // A finger that lifts and lands again within one frame is still listed; its entry is
        // reused and counts as down again, rather than being listed twice.
        if (it == s.touches.end())
            it = s.touches.insert(s.touches.end(), Touch{pointerId, position, true, false});
        it->began = true;
        it->ended = false;
    }
    // A move or release of a finger that is not listed changes no touch, though it stays in the
    // list of changes.
    if (it == s.touches.end()) return;
    it->position = position;
    if (kind == PointerChange::Kind::Up) it->ended = true;
}

std::vector<PointerChange> Input::TakePointerChanges() {
    // BeginFrame does not clear this list, so changes nobody took stay in order for the next
    // caller.
    return std::exchange(state().changes, {});
}

void Input::SetControllerButton(std::string_view name, bool down) {
    if (down) NoteDevice(InputDevice::Controller);
    Press(state().buttons[std::string(name)], down);
}
void Input::SetControllerStick(Vector2 raw) {
    state().stickRaw = raw;
    if (raw.Magnitude() >= kStickDeadZone) NoteDevice(InputDevice::Controller);
}

void Input::HandleControllerEvent(const SDL_Event& e) {
    State& s = state();
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL gives a device index to open; a controller that fails to open is
        // not kept.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) s.controllers.push_back(c);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(s.controllers, [&](SDL_GameController* c) {
            // For a removed device SDL gives the joystick's instance id instead, so the open
            // controllers are compared by that.
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
            SDL_GameControllerClose(c);
            return true;
        });
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (down) NoteDevice(InputDevice::Controller);
        // Kept once set, so a release in the same frame does not hide the press.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) s.backDown = s.backDown || down;
        if (const char* name = ButtonName(e.cbutton.button)) SetControllerButton(name, down);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        // SDL's y axis points down; ours points up, as the keyboard's does.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) s.stickRaw.x = StickValue(e.caxis.value);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) s.stickRaw.y = -StickValue(e.caxis.value);
        // An event carries one axis, so the length is taken with the last value of the other.
        // Drift inside the dead zone does not make the controller the last device.
        if (s.stickRaw.Magnitude() >= kStickDeadZone) NoteDevice(InputDevice::Controller);
        break;
    default:
        break;
    }
}

void Input::CloseControllers() {
    for (SDL_GameController* c : state().controllers)
        SDL_GameControllerClose(c);
    state().controllers.clear();
}

// Clears edges but leaves held alone. It must run before the frame's events are fed, or it would
// wipe their presses.
void Input::BeginFrame() {
    State& s = state();
    for (auto& [key, k] : s.keys)
        k.down = k.up = false;
    for (auto& [name, k] : s.buttons)
        k.down = k.up = false;
    s.mouseButton.down = s.mouseButton.up = false;
    s.backDown = false;
    std::erase_if(s.touches, [](const Touch& t) { return t.ended; });
    for (Touch& t : s.touches)
        t.began = false;
}

void Input::UpdateAxes(float unscaledDelta) {
    State& s = state();
    // A frame of 0.05 s gives a step of 0.5, so a pressed key takes the axis from 0 to 1 in two
    // frames.
    float step = kAxisSpeed * unscaledDelta;
    s.horizontal = Approach(s.horizontal, GetAxisRaw("Horizontal"), step);
    s.vertical = Approach(s.vertical, GetAxisRaw("Vertical"), step);
}

void Input::Reset() {
    // The controllers are closed first, because replacing the state would drop the pointers
    // without closing them.
    CloseControllers();
    state() = State{};
}

} // namespace eng
