#include "game/presentation/PlayButtonSound.h"

#include <random>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<PlayButtonSound>("PlayButtonSound");
}

void PlayButtonSound::Start() {
    sound = eng::Resources::LoadAll<eng::AudioClip>(kFolder);
    eng::World& world = eng::World::Get();
    if (!world.Find(kSoundObject)) {
        // Without a "Main Camera" the scene has nowhere to keep the click source.
        if (eng::SceneObject* camera = world.Find("Main Camera")) {
            eng::SceneObject* holder = world.CreateObject(kSoundObject, camera);
            auto* source = holder->AddComponent<eng::AudioSource>();
            source->playOnAwake = false;
            _Sound = &holder->transform();
        }
    }
    if (eng::SceneObject* holder = world.Find(kSoundObject))
        _soundSource = holder->GetComponent<eng::AudioSource>();
}

void PlayButtonSound::OnPointerDown(eng::PointerEventData& /*e*/) {
    // An empty click folder is silent rather than a failed pick.
    if (!GameSetting::isSound || !_soundSource || sound.empty()) return;
    // A draw of its own: a click must not change what the game's seeded source gives the fight.
    static std::minstd_rand pick(3);
    _soundSource->PlayOneShot(sound[pick() % sound.size()]);
}
