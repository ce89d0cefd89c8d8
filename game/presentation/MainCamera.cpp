/*
 * Moves the camera toward the hero in fixed steps and then clamps it, while each frame eases the
 * orthographic size toward a near or a far target. The zoom state is shared: SetNearSize and
 * SetFarSize count up time over repeated calls and flip isFar, which Update reads and can also
 * set. Zoom shakes add to the same size in relative steps. The static converters work through the
 * published instance, and those that need a camera fall back to the main one.
 */
#include "game/presentation/MainCamera.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/common/GameSetting.h"
#include "game/presentation/StreetPicture.h"

namespace {
const auto registration = eng::Register<MainCamera>("MainCamera")
                              .Field("offsetPosX", &MainCamera::offsetPosX)
                              .Field("followSpeed", &MainCamera::followSpeed)
                              .Field("canGo", &MainCamera::canGo)
                              .Field("canBack", &MainCamera::canBack)
                              .Field("leftPoint", &MainCamera::leftPoint)
                              .Field("rightPoint", &MainCamera::rightPoint)
                              .Field("MainCanvas", &MainCamera::MainCanvas)
                              .Op("InitShare", &MainCamera::InitShare)
                              .Op("Shake", &MainCamera::Shake)
                              .Op("ShakeZoom", &MainCamera::ShakeZoom)
                              .Op("ShakeBigZoom", &MainCamera::ShakeBigZoom);

constexpr float kCameraZ = -10;
constexpr float kZoomStep = 0.08f;
constexpr float kZoomSettle = 0.3f;

// Gives the size in canvas units: a screen 1920 pixels wide at scale 1.5 is 1280 units. Without a
// canvas, or while its scale is not above 0, the size is derived from the screen alone.
eng::Vector2 CanvasSize(const eng::Canvas* canvas) {
    const eng::Vector2 screen = eng::Canvas::ScreenSize();
    if (canvas && canvas->scaleFactor() > 0) return screen / canvas->scaleFactor();
    return eng::Camera::CanvasSizeFor(screen.x, screen.y, true);
}
} // namespace

void MainCamera::Awake() {
    InitShare();
    mTransform = &transform();
}

void MainCamera::Start() {
    mTransform->SetPosition({0, 0, kCameraZ});
    mCamera = GetComponent<eng::Camera>();
    // The size the camera was set up with becomes the far size, which LimitsX also relies on.
    if (mCamera) _zoomSize = mCamera->orthographicSize;
}

eng::Camera* MainCamera::Cam() const {
    return mCamera ? mCamera.get() : eng::Camera::main();
}

void MainCamera::FixedUpdate() {
    if (hero) {
        const eng::Vector3 pos = mTransform->position();
        const float hx = hero->transform().position().x;
        // The dead zone reaches offsetPosX to each side, but the target lies to the right of the
        // hero either way. With offset 1, speed 3 and the camera at 5, a hero at 6.5 gives target
        // 7.5; a step of 0.02 s makes k 0.06 and moves the camera to 5.15. Going forward it stops
        // once the hero is no more than 1 ahead.
        const bool follow = hx > pos.x + offsetPosX || (canBack && hx < pos.x - offsetPosX);
        if (follow) {
            const eng::Vector3 target{hx + offsetPosX, pos.y, kCameraZ};
            const float k = eng::Time::deltaTime() * followSpeed;
            mTransform->SetPosition(pos + (target - pos) * k);
        }
    }
    // At a limit all three coordinates snap to it.
    const float x = mTransform->position().x;
    const eng::Vector2 limits = LimitsX();
    if (x < limits.x)
        mTransform->localPosition = {limits.x, leftPoint.y, leftPoint.z};
    else if (x > limits.y)
        mTransform->localPosition = {limits.y, rightPoint.y, rightPoint.z};
}

namespace {
// The tiles' pictures overlap their neighbours by a pixel (0.01 units), so a view this much
// past the street's picture still shows street.
constexpr float kPictureMargin = 0.01f;
} // namespace

eng::Vector2 MainCamera::LimitsX() const {
    const eng::Vector2 laidOut{leftPoint.x, rightPoint.x};
    const StreetPicture* street = StreetPicture::share();
    const eng::Camera* cam = Cam();
    if (!street || !cam) return laidOut;
    const eng::Vector2 picture = street->PictureSpan();
    const float pictureLeft = picture.x;
    const float pictureRight = picture.y;
    // At the far size: the limits hold still while the view zooms, as the laid-out ones do.
    const float half = _zoomSize * cam->aspect();
    // A view wider than the whole street keeps the laid-out limits.
    if (pictureRight - pictureLeft < 2 * half) return laidOut;
    // The picture can only draw the limits in, not widen them. With limits 0 and 17, a picture
    // from -4 to 21 and a half width of 4.27, the camera may go from 0.26 to 16.74.
    return {std::max(laidOut.x, pictureLeft + half - kPictureMargin),
            std::min(laidOut.y, pictureRight - half + kPictureMargin)};
}

void MainCamera::Update() {
    eng::Camera* cam = Cam();
    if (!hero || !cam) return;
    const eng::Vector3 h = hero->transform().position();
    // Reaching either laid-out end or the bottom forces the far view, and it stays far after the
    // hero leaves until SetNearSize clears the flag.
    if (h.y <= GameSetting::BottomPosY || h.x >= rightPoint.x || h.x <= leftPoint.x) isFar = true;
    const float target = (h.x <= leftPoint.x || isFar) ? _zoomSize : kNearSize;
    // The size is left alone while the hero is outside the view or exactly on its edge.
    if (currentPosLeftPointX() < h.x && h.x < currentPosRightPointX()) {
        // Capped at 1 so that a long frame lands on the target and not past it: speed 5 over 0.3 s
        // would give 1.5.
        const float k = std::min(1.0f, eng::Time::deltaTime() * sizeSpeed);
        cam->orthographicSize += (target - cam->orthographicSize) * k;
    }
}

// Each call adds one frame's time, so this has to be called every frame for wait to mean seconds.
// The comparison is strict: with wait 1 and frames of 0.25 s the fifth call switches. Gaps between
// calls do not reset the count; SetFarSize does, once its own wait has passed.
void MainCamera::SetNearSize(float wait) {
    timer_near += eng::Time::deltaTime();
    if (timer_near > wait) {
        isFar = false;
        timer_far = 0;
        sizeSpeed = 2;
    }
}

void MainCamera::SetFarSize(float wait) {
    timer_far += eng::Time::deltaTime();
    if (timer_far > wait) {
        isFar = true;
        sizeSpeed = 2;
        timer_near = 0;
    }
}

void MainCamera::Shake() {
    eng::Tweens::ShakePosition(*mTransform, 0.5f, 0.2f, 10, 90, false);
}

// The speed must be above 0, since the wait that restores the scale runs on game time and would
// not end if that stood still.
void MainCamera::SlowMotion(float speed, float time) {
    eng::Time::setTimeScale(speed);
    StartCoroutine(RestoreTimeScale(time));
}

eng::Routine MainCamera::RestoreTimeScale(float time) {
    // Game time: at 0.2 a wait of 0.2 s lasts one real second.
    co_await eng::Wait(time);
    eng::Time::setTimeScale(1);
}

void MainCamera::StartShakeZoom(float size) {
    // A request during a running zoom shake is dropped, so the steps of two shakes do not mix. The
    // flag stays up through the settling time, 0.54 s in all.
    if (isShakeZoom) return;
    isShakeZoom = true;
    StartCoroutine(ShakeZoomRoutine(size));
}

eng::Routine MainCamera::ShakeZoomRoutine(float size) {
    // Relative steps, so the zoom blend keeps its say meanwhile.
    auto nudge = [this](float by) {
        if (eng::Camera* cam = Cam()) cam->orthographicSize += by;
    };
    // The four steps cancel out, so whatever the zoom blend did in between is kept.
    nudge(-size);
    co_await eng::Wait(kZoomStep);
    nudge(size);
    co_await eng::Wait(kZoomStep);
    nudge(-size);
    co_await eng::Wait(kZoomStep);
    nudge(size);
    co_await eng::Wait(kZoomSettle);
    isShakeZoom = false;
}

bool MainCamera::isCameraShot(const eng::Transform* t) const {
    if (!t) return false;
    const float x = t->position().x;
    // Only x is compared, edges included, so a point above or below the view still counts.
    return x >= currentPosLeftPointX() && x <= currentPosRightPointX();
}

eng::Vector2 MainCamera::currentPos() const {
    const eng::Vector3 p = mTransform->position();
    return {p.x, p.y};
}

float MainCamera::currentPosLeftPointX() const {
    const eng::Camera* cam = Cam();
    // With no camera at all both edges fall back to this object's x, giving a view of no width.
    return cam ? cam->ScreenToWorldPoint({0, 0, 0}).x : mTransform->position().x;
}

float MainCamera::currentPosRightPointX() const {
    const eng::Camera* cam = Cam();
    return cam ? cam->ScreenToWorldPoint({cam->pixelWidth(), 0, 0}).x : mTransform->position().x;
}

eng::Vector2 MainCamera::currentPosLeftPoint() const {
    return {currentPosLeftPointX(), mTransform->position().y};
}

eng::Vector2 MainCamera::currentPosRightPoint() const {
    return {currentPosRightPointX(), mTransform->position().y};
}

float MainCamera::currentPosBottomPointY() const {
    const eng::Camera* cam = Cam();
    // Screen y grows downward, so the bottom edge is at the full pixel height.
    return cam ? cam->ScreenToWorldPoint({0, cam->pixelHeight(), 0}).y : mTransform->position().y;
}

eng::Vector3 MainCamera::WorldToUIPoint2(eng::Vector3 worldPos) {
    MainCamera* self = share();
    const eng::Camera* cam = self ? self->Cam() : eng::Camera::main();
    if (!cam) return {};
    const eng::Vector2 p =
        cam->WorldToCanvasPoint(worldPos, CanvasSize(self ? self->MainCanvas.get() : nullptr));
    // Here z is 0, while WorldToUIPoint takes it from the canvas.
    return {p.x, p.y, 0};
}

eng::Vector3 MainCamera::WorldToUIPoint(const eng::Canvas* canvas, eng::Vector3 worldGoPos) {
    // A screen-space canvas has no camera of its own: its points are canvas units.
    const eng::Camera* cam = share() ? share()->Cam() : eng::Camera::main();
    if (!cam) return {};
    const eng::Vector2 p = cam->WorldToCanvasPoint(worldGoPos, CanvasSize(canvas));
    const float z = canvas ? canvas->transform().localPosition.z : 0.0f;
    return {p.x, p.y, z};
}

eng::Vector3 MainCamera::WorldToUIPoint(eng::Vector3 worldGoPos) {
    return WorldToUIPoint(share() ? share()->MainCanvas.get() : nullptr, worldGoPos);
}

eng::Vector3 MainCamera::ScreenToUIPoint(const eng::Canvas* canvas, eng::Vector2 pos) {
    // No camera is involved: the point is converted from the screen and canvas sizes alone.
    const eng::Vector2 p =
        eng::Camera::ScreenToCanvasPoint(pos, eng::Canvas::ScreenSize(), CanvasSize(canvas));
    const float z = canvas ? canvas->transform().localPosition.z : 0.0f;
    return {p.x, p.y, z};
}

eng::Vector3 MainCamera::ScreenToUIPoint(eng::Vector2 pos) {
    return ScreenToUIPoint(share() ? share()->MainCanvas.get() : nullptr, pos);
}
