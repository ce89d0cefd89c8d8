/*
 * Places a dropped coin where the hero can reach it and announces it when the hero's feet touch
 * it. Start corrects the position once; the trigger raises onCollected and then removes the coin.
 */
#include "game/level/Coin.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/EventLog.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/common/GameSetting.h"
#include "game/common/Tags.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration =
    eng::Register<Coin>("Coin").Field("addValue", &Coin::addValue).Field("sound", &Coin::sound);
}

void Coin::Awake() {
    mTransform = &transform();
}

void Coin::Start() {
    eng::Vector3 p = mTransform->position();
    // Without a camera x stays as dropped. With a left limit of 0, a coin at -9 is moved to -4.
    if (MainCamera* camera = MainCamera::share())
        p.x = std::clamp(p.x, camera->leftPoint.x - kEdgeMargin, camera->rightPoint.x + kEdgeMargin);
    p.y = std::clamp(p.y, GameSetting::BottomPosY, GameSetting::UpPosY);
    p.z = 0;
    mTransform->SetPosition(p);
}

// One event shared by all coins, so a listener subscribes once and learns from the argument which
// coin was taken.
eng::Event<const Coin&>& Coin::onCollected() {
    static eng::Event<const Coin&> event;
    return event;
}

void Coin::OnTriggerEnter2D(eng::Collider2D& other) {
    // Two feet in one step must not pay twice.
    if (!other.CompareTag(Tags::HeroLeg) || gameObject().IsDestroying()) return;
    // Raised before Destroy, so listeners can still read the coin's value.
    onCollected().Raise(*this);
    eng::EventLog::Record("pickup", {{"item", "coin"}, {"value", addValue}});
    eng::Destroy(&gameObject());
}
