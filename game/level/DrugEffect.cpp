#include "game/level/DrugEffect.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace {
const auto registration = eng::Register<DrugEffect>("DrugEffect");
}

void DrugEffect::Start() {
    sq = eng::Tweens::NewSequence();
    // Local y is driven to the world y plus the rise, as the effect sits on its actor.
    sq->Append(eng::Tweens::LocalMoveY(transform(), transform().position().y + kRise, kDuration));
    if (auto* sr = GetComponent<eng::SpriteRenderer>())
        sq->Join(eng::Tweens::Fade(*sr, kEndAlpha, kDuration));
    eng::Destroy(&gameObject(), kDuration);
}
