/*
 * Sorts a bomb behind or in front by its height on the street and, when Breake is called, plays
 * the sound and spawns the explosion in the same layer.
 */
#include "game/level/Bomb.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/SoundEffects.h"

namespace {
const auto registration = eng::Register<Bomb>("Bomb")
                              .Field("explosion", &Bomb::explosion)
                              .Field("sound_bomb", &Bomb::sound_bomb)
                              .Op("Breake", &Bomb::Breake);
}

void Bomb::Awake() {
    mTransform = &transform();
    _spriteRenderer = GetComponent<eng::SpriteRenderer>();
}

void Bomb::Start() {
    // A bomb exactly at kBackY goes to the foreground.
    if (_spriteRenderer)
        _spriteRenderer->sortingLayerName = mTransform->position().y > kBackY ? "BackGround" : "ForeGround";
}

// The sound plays even when no explosion is set; the result is then null. The bomb object itself
// is not removed here.
eng::SceneObject* Bomb::Breake() {
    SoundEffects::Play(sound_bomb);
    if (!explosion) return nullptr;
    eng::SceneObject* blast = eng::World::Get().Instantiate(*explosion, mTransform->position(), {});
    auto* sr = blast->GetComponent<eng::SpriteRenderer>();
    if (sr && _spriteRenderer) sr->sortingLayerName = _spriteRenderer->sortingLayerName;
    return blast;
}
