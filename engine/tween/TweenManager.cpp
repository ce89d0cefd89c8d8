/*
 * Steps the registered tweens once a frame and drops the killed ones. Install hooks Update into
 * the world, Add fills one shared list, and Compact erases what is killed or now nested in a
 * sequence. Erasing waits while an update is running, so callbacks may add or kill tweens in the
 * middle of it.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

namespace {
struct State {
    std::vector<TweenPtr> tweens;
    bool installed = false;
    // A depth rather than a flag, so an update inside another can't erase entries under the outer
    // loop.
    int updating = 0;
};
State& state() {
    static State s;
    return s;
}
// A nested tween is stepped by its sequence, so it has no place in the list.
bool Gone(const TweenPtr& t) {
    return !t->IsActive() || t->IsNested();
}
} // namespace

void TweenManager::Install() {
    State& s = state();
    if (s.installed) return;
    s.installed = true;
    World::Hooks hooks;
    hooks.afterUpdate = [] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); };
    World::Get().AddHooks(std::move(hooks));
}

bool TweenManager::IsInstalled() {
    return state().installed;
}

void TweenManager::Add(const TweenPtr& tween) {
    if (tween) state().tweens.push_back(tween);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    State& s = state();
    ++s.updating;
    // Tweens made by callbacks during this pass wait for the next frame.
    const size_t count = s.tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied because a callback may add a tween and so move the list's storage.
        TweenPtr t = s.tweens[i];
        if (Gone(t)) continue;
        if (t->IsLinkBroken()) {
            t->Abandon();
            continue;
        }
        // A setter or getter that throws ends its tween, not the frame.
        if (!Guard::Run([&t] { return t->HandlerName("step"); }, t->owner(),
                        [&] { t->Advance(t->IsUnscaled() ? unscaledDelta : scaledDelta); }))
            t->Abandon();
    }
    --s.updating;
    Compact();
}

int TweenManager::Kill(std::string_view id, bool complete) {
    int n = 0;
    // Walks a copy, as OnComplete and OnKill may add tweens or cause entries to be erased.
    auto copy = state().tweens;
    for (auto& t : copy)
        if (!Gone(t) && t->id() == id) {
            t->Kill(complete);
            ++n;
        }
    Compact();
    return n;
}

int TweenManager::KillTarget(const void* key, bool complete) {
    // Tweens without a link have a null key and would otherwise match.
    if (!key) return 0;
    int n = 0;
    auto copy = state().tweens;
    for (auto& t : copy)
        if (!Gone(t) && t->linkKey() == key) {
            // Completing would run the setter for a target that is gone.
            if (complete && !t->IsLinkBroken())
                t->Kill(true);
            else
                t->Kill(false);
            ++n;
        }
    Compact();
    return n;
}

// Silent: neither OnComplete nor OnKill runs.
void TweenManager::KillAll() {
    auto copy = state().tweens;
    for (auto& t : copy)
        t->Abandon();
    Compact();
}

int TweenManager::ActiveCount() {
    int n = 0;
    for (auto& t : state().tweens)
        n += Gone(t) ? 0 : 1;
    return n;
}

bool TweenManager::IsTweening(const void* key) {
    for (auto& t : state().tweens)
        if (!Gone(t) && key && t->linkKey() == key) return true;
    return false;
}

std::vector<TweenPtr> TweenManager::TweensOf(const void* key) {
    std::vector<TweenPtr> out;
    for (auto& t : state().tweens)
        if (!Gone(t) && key && t->linkKey() == key) out.push_back(t);
    return out;
}

void TweenManager::Compact() {
    State& s = state();
    if (s.updating) return;
    std::erase_if(s.tweens, Gone);
}

} // namespace eng
