/*
 * Converts points between world units, screen pixels and canvas units, and picks the main camera
 * from a list that cameras join on waking and leave on destruction. Screen coordinates start at
 * the top left with y down; world and canvas have y up, and the canvas has its origin in the
 * centre. Conversions between world and canvas go through screen pixels, so they share the same
 * scale and flip.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"

namespace eng {
namespace {
const auto registration = Register<Camera>("Camera")
                              .Field("orthographicSize", &Camera::orthographicSize)
                              .Field("backgroundColor", &Camera::backgroundColor)
                              .Field("pixelSize", &Camera::pixelSize);
} // namespace

namespace {
// Every camera awake, in the order they woke: main() is asked many times a frame, and
// looking through every object for cameras cost more than the rest of the frame's logic.
std::vector<Camera*>& AwakeCameras() {
    // Built on first use, so it does not depend on the order in which statics of different files
    // are initialised.
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera::~Camera() {
    // Repeats the removal in OnDestroy, so no dangling pointer stays in the list if the object
    // goes away without that call.
    std::erase(AwakeCameras(), this);
}

void Camera::Awake() {
    if (std::find(AwakeCameras().begin(), AwakeCameras().end(), this) == AwakeCameras().end())
        AwakeCameras().push_back(this);
}

void Camera::OnDestroy() {
    std::erase(AwakeCameras(), this);
}

// An active camera tagged MainCamera wins at once; otherwise the active one that woke first is
// returned, or null if there is none.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : AwakeCameras()) {
        if (!c->isActiveAndEnabled() || c->gameObject().IsDestroying()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::pixelWidth() const {
    // A positive pixelSize overrides the display. The minimum of 1 keeps a display without size
    // from causing a division by zero in the canvas conversions.
    return pixelSize.x > 0 ? pixelSize.x : static_cast<float>(std::max(1, Display::width()));
}

float Camera::pixelHeight() const {
    return pixelSize.y > 0 ? pixelSize.y : static_cast<float>(std::max(1, Display::height()));
}

// For 800 by 600 pixels, 100 pixels per unit and a camera at (0, 0), world (1, 2) becomes screen
// (500, 100). The returned z is the depth relative to the camera.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 c = transform().position();
    const float k = pixelsPerUnit();
    return {pixelWidth() * 0.5f + (world.x - c.x) * k, pixelHeight() * 0.5f - (world.y - c.y) * k,
            world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 c = transform().position();
    const float k = pixelsPerUnit();
    return {c.x + (screen.x - pixelWidth() * 0.5f) / k, c.y - (screen.y - pixelHeight() * 0.5f) / k,
            c.z + screen.z};
}

float Camera::ViewLeft() const {
    return transform().position().x - viewWidth() * 0.5f;
}
float Camera::ViewRight() const {
    return transform().position().x + viewWidth() * 0.5f;
}
float Camera::ViewBottom() const {
    // orthographicSize is half the height of the view, in world units.
    return transform().position().y - orthographicSize;
}
float Camera::ViewTop() const {
    return transform().position().y + orthographicSize;
}

bool Camera::Overlaps(Vector2 worldMin, Vector2 worldMax) const {
    // Boxes that only touch the edge of the view count as overlapping.
    return worldMax.x >= ViewLeft() && worldMin.x <= ViewRight() && worldMax.y >= ViewBottom() &&
           worldMin.y <= ViewTop();
}

Vector2 Camera::CanvasSizeFor(float screenWidth, float screenHeight, bool matchHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return {kReferenceWidth, kReferenceHeight};
    // One scale for both axes; the matched axis keeps its reference length.
    const float scale = matchHeight ? screenHeight / kReferenceHeight : screenWidth / kReferenceWidth;
    // A 1600 by 900 screen matched by height gives the reference height and 16/9 of it as width.
    return {screenWidth / scale, screenHeight / scale};
}

Vector2 Camera::ScreenToCanvasPoint(Vector2 screen, Vector2 screenSize, Vector2 canvasSize) {
    // Pixel (200, 150) of an 800 by 600 screen on a 1000 by 750 canvas gives (-250, 187.5).
    return {(screen.x / screenSize.x - 0.5f) * canvasSize.x, (0.5f - screen.y / screenSize.y) * canvasSize.y};
}

Vector2 Camera::CanvasToScreenPoint(Vector2 canvas, Vector2 screenSize, Vector2 canvasSize) {
    return {(canvas.x / canvasSize.x + 0.5f) * screenSize.x, (0.5f - canvas.y / canvasSize.y) * screenSize.y};
}

Vector2 Camera::WorldToCanvasPoint(Vector3 world, Vector2 canvasSize) const {
    const Vector3 s = WorldToScreenPoint(world);
    return ScreenToCanvasPoint({s.x, s.y}, {pixelWidth(), pixelHeight()}, canvasSize);
}

Vector3 Camera::CanvasToWorldPoint(Vector2 canvas, Vector2 canvasSize) const {
    const Vector2 s = CanvasToScreenPoint(canvas, {pixelWidth(), pixelHeight()}, canvasSize);
    // A screen z of 0 puts the result at the camera's own z.
    return ScreenToWorldPoint({s.x, s.y, 0});
}

} // namespace eng
