#pragma once

#include "engine/core/Vector2.h"

namespace eng {
class Canvas;
}

// Asks whether a screen point is over the UI, so that taps on buttons do not also act
// on the world behind them.
class IPointerOverUI {
public:
    static IPointerOverUI& Instance();

    bool IsPointerOverUIObject(const eng::Canvas& canvas, eng::Vector2 screenPosition) const;
    // At the current pointer: the last finger down, else the mouse.
    bool IsPointerOverUIObject() const;
    bool IsPointerOverUIObject(float x, float y) const;

private:
    IPointerOverUI() = default;
};
