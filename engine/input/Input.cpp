#include "engine/input/Input.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace eng {
namespace {
struct KeyState {
    bool held = false, down = false, up = false;
};
struct State {
    std::unordered_map<SDL_Keycode, KeyState> keys;
    float horizontal = 0, vertical = 0;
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
float Raw(SDL_Keycode neg1, SDL_Keycode neg2, SDL_Keycode pos1, SDL_Keycode pos2) {
    float v = 0;
    if (Held(pos1) || Held(pos2)) v += 1;
    if (Held(neg1) || Held(neg2)) v -= 1;
    return v;
}
// Smoothed axes reach full tilt in about a tenth of a second, as players expect.
constexpr float kAxisSpeed = 10.0f;
float Approach(float from, float to, float step) {
    if (from < to) return std::min(to, from + step);
    return std::max(to, from - step);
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

SDL_Keycode Input::KeyFromName(std::string_view name) {
    std::string n(name);
    SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
    return k;
}

void Input::SetKey(SDL_Keycode key, bool down) {
    if (key == SDLK_UNKNOWN) return;
    KeyState& k = state().keys[key];
    if (down && !k.held) k.down = true;
    if (!down && k.held) k.up = true;
    k.held = down;
}

void Input::BeginFrame() {
    for (auto& [key, k] : state().keys)
        k.down = k.up = false;
}

void Input::UpdateAxes(float unscaledDelta) {
    State& s = state();
    float step = kAxisSpeed * unscaledDelta;
    s.horizontal = Approach(s.horizontal, GetAxisRaw("Horizontal"), step);
    s.vertical = Approach(s.vertical, GetAxisRaw("Vertical"), step);
}

void Input::Reset() {
    state() = State{};
}

} // namespace eng
