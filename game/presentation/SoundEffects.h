#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace eng {
class AudioClip;
class AudioSource;
} // namespace eng

// The play screen's one-shot effects (pickups, purchases, warnings, the clock's ticks), all
// on one source: the one handed down by the play manager, else the first on its own object.
// Silent while the sound setting is off, and where no play screen runs.
class SoundEffects : public eng::Component {
public:
    static SoundEffects* share() { return eng::World::Service<SoundEffects>(); }

    eng::Ref<eng::AudioSource> source;

    static void Play(const std::shared_ptr<eng::AudioClip>& clip);
};
