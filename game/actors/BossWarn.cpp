#include "game/actors/BossWarn.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameSetting.h"

namespace {
const auto registration = eng::Register<BossWarn>("BossWarn")
                              .Field("sound_bossWarn", &BossWarn::sound_bossWarn)
                              .Op("ShowWarn", &BossWarn::ShowWarn);
}

void BossWarn::Awake() {
    _share = this;
    if (eng::Transform* t = transform().Find("bossWarn")) bossWarn = &t->gameObject();
}

void BossWarn::ShowWarn() {
    if (bossWarn) bossWarn->SetActive(true);
    // Integrator: GameManager2D.PlaySound(sound_bossWarn) once it lands; until then the
    // one-shot goes through this object's own source.
    if (!GameSetting::isSound || !sound_bossWarn) return;
    if (eng::AudioSource* source = GetComponent<eng::AudioSource>()) source->PlayOneShot(sound_bossWarn);
}
