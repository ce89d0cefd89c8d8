/*
 * Plays clips by name on the audio sources that sit on the same object. Awake collects the sources
 * and fills the dictionary, so both are ready before the first request. Every play call goes
 * through Find, which reports an unknown name once, and then picks a source by rule or by number.
 */
#include "game/presentation/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<AudioManager>("AudioManager");
}

void AudioManager::Awake() {
    audioSources.clear();
    for (eng::AudioSource* s : gameObject().GetComponents<eng::AudioSource>())
        audioSources.emplace_back(s);
    LoadClips();
}

int AudioManager::LoadClips(const std::string& folder) {
    int added = 0;
    for (auto& clip : eng::Resources::LoadAll<eng::AudioClip>(folder)) {
        // emplace keeps the clip already stored. Loading the same folder a second time therefore
        // stops at its first clip and returns 0.
        if (!AudioClipDict.emplace(clip->name(), clip).second) {
            eng::Log::Error("sound \"" + clip->name() + "\" is twice under " + folder +
                            "; the rest is not loaded");
            break;
        }
        ++added;
    }
    return added;
}

std::shared_ptr<eng::AudioClip> AudioManager::GetClip(const std::string& clipName) const {
    auto it = AudioClipDict.find(clipName);
    return it == AudioClipDict.end() ? nullptr : it->second;
}

std::shared_ptr<eng::AudioClip> AudioManager::Find(const std::string& clipName) {
    auto clip = GetClip(clipName);
    // insert tells whether the name is new to the set, and it runs only when the clip is missing.
    if (!clip && reportedMissing_.insert(clipName).second)
        eng::Log::Warning("sound \"" + clipName + "\" is not under " + std::string(kFolder) +
                          "; it stays silent");
    return clip;
}

void AudioManager::PlaySound(const std::string& clipName, bool breakCurClip) {
    auto clip = Find(clipName);
    if (!clip) return;
    for (const auto& source : audioSources) {
        if (!source) continue;
        // With breakCurClip the first existing source is taken even while it plays; without it, a
        // sound that finds all sources busy is dropped.
        if (breakCurClip || !source->isPlaying()) {
            source->PlayOneShot(clip);
            return;
        }
    }
}

// The type of the second argument picks the overload: true means any state will do, 1 means the
// source at index 1.
void AudioManager::PlaySound(const std::string& clipName, int audioSourceId) {
    auto clip = Find(clipName);
    // An index outside the list is ignored without a log entry.
    if (!clip || audioSourceId < 0 || audioSourceId >= static_cast<int>(audioSources.size())) return;
    eng::AudioSource* source = audioSources[audioSourceId].get();
    if (source && !source->isPlaying()) source->PlayOneShot(clip);
}

void AudioManager::PlayRandSound(const std::vector<std::string>& clipNames, bool breakCurClip) {
    if (clipNames.empty()) return;
    // The size is passed as the upper bound, which relies on Range leaving that bound out; the
    // empty list is turned away first.
    PlaySound(clipNames[eng::Random::Range(0, static_cast<int>(clipNames.size()))], breakCurClip);
}

void AudioManager::PlayRandSound(const std::vector<std::string>& clipNames, int audioSourceId) {
    if (clipNames.empty()) return;
    PlaySound(clipNames[eng::Random::Range(0, static_cast<int>(clipNames.size()))], audioSourceId);
}
