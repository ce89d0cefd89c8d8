/*
 * Counts hits into a run that lasts as long as new hits keep restarting its timer. Update ends the
 * run once the window is exceeded, and does nothing between runs.
 */
#include "game/actors/Combo.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"

namespace {
const auto registration = eng::Register<Combo>("Combo")
                              .Field("maxCombo", &Combo::maxCombo)
                              .Op("AddCombo", &Combo::AddCombo)
                              .Op("InitShare", &Combo::InitShare)
                              .Op("SetMaxCombe", &Combo::SetMaxCombe);
}

void Combo::Awake() {
    InitShare();
    hitTween = GetComponent<eng::TweenAnimation>();
    if (eng::Transform* t = transform().Find("count")) _countText = t->gameObject().GetComponent<eng::Text>();
    // Hidden until the first hit.
    transform().localScale = {0, 0, 0};
}

void Combo::AddCombo() {
    isHit = true;
    hitTimer = 0;
    ++hitCount;
    if (hitTween) {
        hitTween->PlayBackwards();
        hitTween->PlayForward();
    }
    if (_countText) _countText->SetText(std::to_string(hitCount));
}

void Combo::Update() {
    if (!isHit) return;
    hitTimer += eng::Time::deltaTime();
    // A gap of exactly 3 seconds still keeps the run alive.
    if (hitTimer <= kComboWindow) return;
    if (hitTween) hitTween->PlayBackwards();
    // The best must be taken before hitCount is cleared below.
    maxCombo = std::max(maxCombo, hitCount);
    isHit = false;
    hitTimer = 0;
    hitCount = 0;
}

int Combo::GetMaxCombo() {
    // Includes a run still in progress: with a best of 8 and 12 hits running, this stores and
    // returns 12.
    maxCombo = std::max(maxCombo, hitCount);
    return maxCombo;
}
