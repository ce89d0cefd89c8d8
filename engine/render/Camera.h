#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace eng {

// The view onto the world: orthographic, centred on its object's position, looking
// down -z. The view is 2 × orthographicSize units high and as wide as the target's
// aspect asks. Screen points are pixels of the target, origin top left, y down; their z
// is the distance in front of the camera (world z − camera z).
class Camera : public Component {
public:
    // The canvas the UI lays out on: this size in reference units, scaled to the screen.
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    float orthographicSize = 5;
    Color backgroundColor = Color::FromBytes(18, 18, 26);
    // Pixels of the target (0 0: the Display's), for off-screen views and tests.
    Vector2 pixelSize;

    ~Camera() override;
    void Awake() override;
    void OnDestroy() override;

    // The camera tagged "MainCamera" (active and enabled), else the first such camera.
    static Camera* main();

    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const { return pixelWidth() / pixelHeight(); }
    float pixelsPerUnit() const { return pixelHeight() / (2 * orthographicSize); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // The view's edges in world units.
    float viewHeight() const { return 2 * orthographicSize; }
    float viewWidth() const { return viewHeight() * aspect(); }
    float ViewLeft() const;
    float ViewRight() const;
    float ViewBottom() const;
    float ViewTop() const;
    // Whether a world rectangle (min corner, max corner) overlaps the view; touching counts.
    bool Overlaps(Vector2 worldMin, Vector2 worldMax) const;

    // Canvas helpers for the UI side. A canvas point is in reference units relative to the
    // canvas centre, y up: the anchored position of an element centred on the canvas.
    // `canvasSize` is the canvas's size in reference units (1280 × 720 at 16:9 when it
    // matches by height).
    static Vector2 CanvasSizeFor(float screenWidth, float screenHeight, bool matchHeight);
    static Vector2 ScreenToCanvasPoint(Vector2 screen, Vector2 screenSize, Vector2 canvasSize);
    static Vector2 CanvasToScreenPoint(Vector2 canvas, Vector2 screenSize, Vector2 canvasSize);
    Vector2 WorldToCanvasPoint(Vector3 world, Vector2 canvasSize) const;
    Vector3 CanvasToWorldPoint(Vector2 canvas, Vector2 canvasSize) const;
};

} // namespace eng
