/*
 * Creates a health bar from a prefab under the shared bar manager and moves it each frame to the
 * interface point matching its target. Update needs both the bar created in Awake and a target;
 * SetBarValue only tweens the fill. DestroyThis clears the references that Update tests, so
 * following stops at once.
 */
#include "game/actors/BarFollow.h"

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<BarFollow>("BarFollow")
                              .Field("xOffset", &BarFollow::xOffset)
                              .Field("yOffset", &BarFollow::yOffset)
                              .Field("target", &BarFollow::target)
                              .Op("DestroyThis", &BarFollow::DestroyThis);
constexpr float kFillTime = 0.1f;
constexpr float kOutOfSight = 1000;
} // namespace

void BarFollow::Awake() {
    barTemplate = eng::Resources::Load<eng::Prefab>(kBarTemplate);
    if (!barTemplate) return;
    eng::SceneObject* manager = eng::World::Get().Find(kBarManager);
    eng::SceneObject* bar = eng::World::Get().Instantiate(*barTemplate, {}, {}, manager);
    eng::Transform& t = bar->transform();
    t.localScale = {1, 1, t.localScale.z};
    // Parked far out until the first Update that has a target places it.
    t.localPosition = {kOutOfSight, kOutOfSight, 0};
    recTransform = bar->GetComponent<eng::RectTransform>();
    if (eng::Transform* fill = t.Find("enemyBar")) mBar = fill->gameObject().GetComponent<eng::Image>();
}

void BarFollow::Update() {
    if (!recTransform || !target) return;
    const eng::Vector3 world = target->transform().position();
    recTransform->transform().localPosition = MainCamera::WorldToUIPoint2(world);
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vector3 s = cam->WorldToScreenPoint(world);
    const bool onScreen = s.x >= 0 && s.x <= cam->pixelWidth() && s.y >= 0 && s.y <= cam->pixelHeight();
    eng::SceneObject& bar = recTransform->gameObject();
    // The bar is an object of its own, so switching it off does not stop this Update, which can
    // show it again.
    if (bar.activeSelf() != onScreen) bar.SetActive(onScreen);
}

void BarFollow::SetBarValue(float hp, float startHp) {
    if (!mBar || startHp <= 0) return;
    // The fill is a fraction: 30 of 120 health tweens to 0.25. The guard above keeps a zero
    // startHp out of the division.
    eng::Tweens::Fill(eng::FloatTarget::Field(mBar.get(), &eng::Image::fillAmount), hp / startHp, kFillTime);
}

void BarFollow::DestroyThis() {
    recTransform.reset();
    target.reset();
    barTemplate.reset();
    if (!mBar) return;
    // The bar is reached as the parent of its fill, so mBar must be cleared last; a second call
    // finds it empty and returns.
    if (eng::SceneObject* bar = mBar->gameObject().parent()) eng::World::Get().Destroy(bar);
    mBar.reset();
}
