#pragma once

namespace eng {

// A background scene load. Its progress stops at 0.9 while activation is held back.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

} // namespace eng
