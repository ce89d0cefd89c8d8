/*
 * Works out the UI scale and screen rectangle afresh on every call from the current screen size,
 * so a change of display size or override counts from the next call on.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Display.h"

namespace eng {
namespace {
const auto registration = Register<Canvas>("Canvas")
                              .Field("referenceResolution", &Canvas::referenceResolution)
                              .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                              .Field("expand", &Canvas::expand)
                              .Field("sortingOrder", &Canvas::sortingOrder);
Vector2& screenOverride() {
    static Vector2 v;
    return v;
}
} // namespace

float Canvas::scaleFactor() const {
    Vector2 screen = ScreenSize();
    // The divisions and logarithms below need positive sizes; with a zero or negative one the
    // scale stays 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending in log space keeps a 2x wider and 2x taller screen symmetric.
    if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // With a 1280x720 reference and a 2560x720 screen, logW is 1 and logH is 0: match 0 gives 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

UiRect Canvas::ScreenRect() const {
    Vector2 s = ScreenSize();
    return {0, 0, s.x, s.y};
}

Vector2 Canvas::ScreenSize() {
    // Both sides must be positive, so a half-set override is ignored too.
    if (screenOverride().x > 0 && screenOverride().y > 0) return screenOverride();
    if (Display::IsOpen())
        return {static_cast<float>(Display::width()), static_cast<float>(Display::height())};
    return {static_cast<float>(Display::kDefaultWidth), static_cast<float>(Display::kDefaultHeight)};
}

void Canvas::SetScreenSizeOverride(Vector2 size) {
    screenOverride() = size;
}

} // namespace eng
