/*
 * Checks once, in Awake, whether the host can do the named feature, and on a refusal moves the row
 * partner before switching its own object off.
 */
#include "game/host/HostFeatureGate.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/RectTransform.h"

namespace {
const auto registration = eng::Register<HostFeatureGate>("HostFeatureGate")
                              .Field("feature", &HostFeatureGate::feature)
                              .Field("rowPartner", &HostFeatureGate::rowPartner);
} // namespace

void HostFeatureGate::Awake() {
    eng::HostFeature wanted;
    if (feature == "moreGames") {
        wanted = eng::HostFeature::MoreGames;
    } else if (feature == "videoAds") {
        wanted = eng::HostFeature::VideoAds;
    } else {
        eng::Log::Error("HostFeatureGate on \"" + gameObject().name + "\": feature \"" + feature +
                        "\" is neither moreGames nor videoAds");
        // An unknown name is logged and the object stays visible, as `wanted` has no value to ask
        // about.
        return;
    }
    if (eng::HostBridge::Can(wanted)) return;
    auto* own = GetComponent<eng::RectTransform>();
    auto* partner = rowPartner ? rowPartner->GetComponent<eng::RectTransform>() : nullptr;
    if (own && partner) {
        eng::Vector2 p = partner->anchoredPosition();
        // Only x changes: a partner at 100 and this object at 300 put the partner at 200. Without
        // both rects nothing moves, but the object is still hidden.
        p.x = (p.x + own->anchoredPosition().x) / 2;
        partner->SetAnchoredPosition(p);
    }
    gameObject().SetActive(false);
}
