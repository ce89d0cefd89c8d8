/*
 * Narrows an image's hit area to a polygon: Awake lets the object's collider points replace those
 * from data if there are any, and each hit test places them at the pivot's present screen
 * position.
 */
#include "game/presentation/ImagePlus.h"

#include "engine/core/TypeRegistry.h"
#include "game/presentation/PolygonHitTest.h"

namespace {
const auto registration =
    eng::Register<ImagePlus>("ImagePlus").Base<eng::Image>().Field("collider", &ImagePlus::collider);
} // namespace

void ImagePlus::Awake() {
    Image::Awake();
    if (auto points = PolygonHitTest::ColliderPoints(gameObject())) collider = std::move(*points);
}

bool ImagePlus::IsRaycastLocationValid(eng::Vector2 sp) const {
    eng::RectTransform* rt = rectTransform();
    eng::Vector2 at = rt ? rt->ScreenPivot() : eng::Vector2{};
    return PolygonHitTest::Contains(collider, at, sp);
}
