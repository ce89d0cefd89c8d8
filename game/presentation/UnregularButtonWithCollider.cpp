/*
 * Tests pointer clicks against a polygon and, on a hit, starts the object's tween and activates
 * another object. ClickAt measures both the click and the object's pivot from the screen centre,
 * so that the polygon points can be compared with the click.
 */
#include "game/presentation/UnregularButtonWithCollider.h"

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/PolygonHitTest.h"

namespace {
const auto registration = eng::Register<UnregularButtonWithCollider>("UnregularButtonWithCollider")
                              .Field("polygonCollider", &UnregularButtonWithCollider::polygonCollider)
                              .Field("bg", &UnregularButtonWithCollider::bg);
} // namespace

void UnregularButtonWithCollider::Start() {
    if (auto points = PolygonHitTest::ColliderPoints(gameObject())) polygonCollider = std::move(*points);
}

bool UnregularButtonWithCollider::ClickAt(eng::Vector2 screenPosition) {
    eng::Vector2 half = eng::Canvas::ScreenSize() / 2;
    // On a 1280x720 screen a click at (700, 400) becomes (60, 40).
    eng::Vector2 point = screenPosition - half;
    auto* rt = GetComponent<eng::RectTransform>();
    // Without a rect transform the polygon is placed at the screen centre.
    eng::Vector2 at = rt ? rt->ScreenPivot() - half : eng::Vector2{};
    if (!PolygonHitTest::Contains(polygonCollider, at, point)) return false;
    eng::Log::Info("这是一个正五边形!");
    // The tween component lives in another layer; it is reached by its registered name.
    for (auto& c : gameObject().components())
        if (c->type() && c->type()->IsA("TweenAnimation")) {
            // Only the first matching component is played; the loop ends here.
            c->CallOperation("PlayForward");
            break;
        }
    if (eng::SceneObject* o = bg.get()) o->SetActive(true);
    return true;
}

void UnregularButtonWithCollider::OnPointerClick(eng::PointerEventData& e) {
    ClickAt(e.position);
}
