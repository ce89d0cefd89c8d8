/*
 * Looks up the child "bossWarn" once on waking; ShowWarn switches it on and plays the clip even
 * without that child, and nothing here hides it again.
 */
#include "game/actors/BossWarn.h"

#include "engine/core/TypeRegistry.h"
#include "game/presentation/SoundEffects.h"

namespace {
const auto registration = eng::Register<BossWarn>("BossWarn")
                              .Field("sound_bossWarn", &BossWarn::sound_bossWarn)
                              .Op("ShowWarn", &BossWarn::ShowWarn);
}

void BossWarn::Awake() {
    if (eng::Transform* t = transform().Find("bossWarn")) bossWarn = &t->gameObject();
}

void BossWarn::ShowWarn() {
    if (bossWarn) bossWarn->SetActive(true);
    SoundEffects::Play(sound_bossWarn);
}
