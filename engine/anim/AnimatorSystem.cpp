#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

namespace {
struct State {
    std::vector<Animator*> list; // null where one left during a step
    bool installed = false;
    bool stepping = false;
    bool holes = false;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void AnimatorSystem::Install() {
    State& s = state();
    if (s.installed) return;
    s.installed = true;
    World::Hooks hooks;
    hooks.afterUpdate = [] { Step(Time::deltaTime()); };
    World::Get().AddHooks(std::move(hooks));
}

void AnimatorSystem::Step(float dt) {
    State& s = state();
    if (s.stepping) return;
    s.stepping = true;
    // Animators enabled by clip operations start next frame.
    const size_t count = s.list.size();
    // Animators and their targets lie all over the heap: in a big crowd each tick would
    // wait on memory. Ask for the ones a few steps ahead while this one works.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            if (Animator* a = s.list[i + kAhead]) __builtin_prefetch(a);
        if (i + 1 < count)
            if (Animator* a = s.list[i + 1]) __builtin_prefetch(a->targets_.data());
        if (Animator* a = s.list[i]) a->Tick(dt);
    }
    s.stepping = false;
    if (s.holes) {
        std::erase(s.list, nullptr);
        for (size_t i = 0; i < s.list.size(); ++i)
            s.list[i]->systemIndex_ = static_cast<int>(i);
        s.holes = false;
    }
}

size_t AnimatorSystem::Count() {
    const State& s = state();
    return static_cast<size_t>(std::count_if(s.list.begin(), s.list.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::Add(Animator& a) {
    if (a.systemIndex_ >= 0) return;
    State& s = state();
    a.systemIndex_ = static_cast<int>(s.list.size());
    s.list.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    if (a.systemIndex_ < 0) return;
    State& s = state();
    s.list[static_cast<size_t>(a.systemIndex_)] = nullptr;
    a.systemIndex_ = -1;
    s.holes = true;
    if (!s.stepping) {
        std::erase(s.list, nullptr);
        for (size_t i = 0; i < s.list.size(); ++i)
            s.list[i]->systemIndex_ = static_cast<int>(i);
        s.holes = false;
    }
}

} // namespace eng
