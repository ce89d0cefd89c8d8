#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

// Plays the hero's sounds by name, spread over the audio sources of its object.
class AudioManager : public eng::Component {
public:
    static constexpr const char* kFolder = "Sound/hero";

    static AudioManager* share() { return eng::World::Service<AudioManager>(); }

    std::map<std::string, std::shared_ptr<eng::AudioClip>> AudioClipDict;
    std::vector<eng::Ref<eng::AudioSource>> audioSources;

    void Awake() override;

    // Null for a name that is not in the folder.
    std::shared_ptr<eng::AudioClip> GetClip(const std::string& clipName) const;
    // On the first free source, or on the first source at all when breakCurClip.
    void PlaySound(const std::string& clipName, bool breakCurClip);
    // Only on that source, and only while it is free.
    void PlaySound(const std::string& clipName, int audioSourceId);
    void PlayRandSound(const std::vector<std::string>& clipNames, bool breakCurClip);
    void PlayRandSound(const std::vector<std::string>& clipNames, int audioSourceId);

    // Adds every clip under the folder by its name; stops at the first name already there.
    int LoadClips(const std::string& folder = kFolder);

private:
    std::shared_ptr<eng::AudioClip> Find(const std::string& clipName);

    // Names already reported missing, so a clip asked every frame logs once.
    std::set<std::string> reportedMissing_;
};
