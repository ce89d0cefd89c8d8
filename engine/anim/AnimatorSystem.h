#pragma once

#include <cstddef>

namespace eng {

class Animator;

// Steps every enabled animator once a frame, after the components' Update, in the
// order they were enabled.
class AnimatorSystem {
public:
    // Hooks the system into the frame; calling it again does nothing.
    static void Install();
    static void Step(float dt);
    static size_t Count();

private:
    friend class Animator;
    static void Add(Animator& a);
    static void Remove(Animator& a);
};

} // namespace eng
