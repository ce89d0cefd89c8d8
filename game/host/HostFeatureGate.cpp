#include "game/host/HostFeatureGate.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/HostBridge.h"

namespace {
const auto registration =
    eng::Register<HostFeatureGate>("HostFeatureGate").Field("feature", &HostFeatureGate::feature);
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
        return;
    }
    if (!eng::HostBridge::Can(wanted)) gameObject().SetActive(false);
}
