#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiRect.h"

namespace eng {

// The root of a screen-space UI. Its layout unit is a pixel of the reference resolution;
// the scale follows the screen's height by default (match 1), its width at match 0, and
// blends the two in between. With `expand` the whole reference resolution always fits:
// the scale follows the height on screens at least as wide as it, the width on narrower
// ones (a 4:3 tablet), so that corner-anchored pieces never run into each other.
// Canvases draw and take hits by sort order (higher on top).
class Canvas : public Component {
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1;
    bool expand = false;
    int sortingOrder = 0;

    float scaleFactor() const;
    UiRect ScreenRect() const;

    // The screen the UI lays out on: the display, or a fixed size set by tests and tools.
    static Vector2 ScreenSize();
    static void SetScreenSizeOverride(Vector2 size); // (0, 0) goes back to the display
};

} // namespace eng
