#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"

namespace eng {
class Camera;
class Canvas;
} // namespace eng

// Drives the play scene's camera: trails the hero with a dead zone between two limits,
// zooms in on an idle hero and out again, shakes, slows time, and answers what the view
// shows and where a world point lies on the UI canvas.
class MainCamera : public eng::Component {
public:
    static constexpr float kNearSize = 1.9f;

    static MainCamera* share() { return eng::World::Service<MainCamera>(); }

    float offsetPosX = 1;
    float followSpeed = 3;
    // Handed down when the hero is made.
    eng::Ref<eng::SceneObject> hero;
    eng::Transform* mTransform = nullptr;
    bool canGo = true;
    bool canBack = true;
    eng::Vector3 leftPoint{0, 0, -10};
    eng::Vector3 rightPoint{17, 0, -10};
    eng::Ref<eng::Canvas> MainCanvas;
    eng::Ref<eng::Camera> mCamera;
    float _zoomSize = 2.4f;
    bool isFar = true;
    float timer_near = 0;
    float timer_far = 0;
    float sizeSpeed = 5;
    bool isShakeZoom = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void InitShare() { eng::World::Get().PublishService(*this); }
    void Shake();
    void SlowMotion(float speed, float time);
    void ShakeZoom() { StartShakeZoom(0.05f); }
    void ShakeBigZoom() { StartShakeZoom(0.1f); }
    void SetNearSize(float wait);
    void SetFarSize(float wait);
    bool isCameraShot(const eng::Transform* t) const;
    eng::Vector2 currentPos() const;
    float currentPosLeftPointX() const;
    float currentPosRightPointX() const;
    eng::Vector2 currentPosLeftPoint() const;
    eng::Vector2 currentPosRightPoint() const;
    float currentPosBottomPointY() const;

    // Where a UI element placed directly under the main canvas covers the world point.
    static eng::Vector3 WorldToUIPoint2(eng::Vector3 worldPos);
    static eng::Vector3 WorldToUIPoint(const eng::Canvas* canvas, eng::Vector3 worldGoPos);
    static eng::Vector3 WorldToUIPoint(eng::Vector3 worldGoPos);
    static eng::Vector3 ScreenToUIPoint(const eng::Canvas* canvas, eng::Vector2 pos);
    static eng::Vector3 ScreenToUIPoint(eng::Vector2 pos);

private:
    void StartShakeZoom(float size);
    eng::Routine ShakeZoomRoutine(float size);
    eng::Routine RestoreTimeScale(float time);
    eng::Camera* Cam() const;
    // How far the camera may go: leftPoint and rightPoint, drawn in on screens wider than
    // the street was laid out for so that the view at the far size never shows past the
    // street's picture.
    eng::Vector2 LimitsX() const; // (left, right)
};
