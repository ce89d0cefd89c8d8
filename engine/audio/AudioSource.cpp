#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto reg = Register<AudioSource>("AudioSource")
                     .Field("clip", &AudioSource::clip)
                     .Field("loop", &AudioSource::loop)
                     .Field("volume", &AudioSource::volume)
                     .Field("mute", &AudioSource::mute)
                     .Field("playOnAwake", &AudioSource::playOnAwake)
                     .Op("Play", &AudioSource::Play)
                     .Op("Stop", &AudioSource::Stop);
} // namespace

float AudioSource::Effective(float scale) const {
    return mute ? 0.0f : volume * scale;
}

void AudioSource::Play() {
    if (!owner_) owner_ = Audio::NewOwner();
    Audio::Stop(channel_, owner_);
    channel_ = -1;
    if (!clip) return;
    channel_ = Audio::Play(clip->chunk(), loop, owner_);
    Audio::SetVolume(channel_, owner_, Effective(1));
}

void AudioSource::Stop() {
    Audio::Stop(channel_, owner_);
    channel_ = -1;
    for (const Shot& s : shots_)
        Audio::Stop(s.channel, owner_);
    shots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!owner_) owner_ = Audio::NewOwner();
    std::erase_if(shots_, [&](const Shot& s) { return !Audio::IsPlaying(s.channel, owner_); });
    int ch = Audio::Play(oneShot->chunk(), false, owner_);
    if (ch < 0) return;
    Audio::SetVolume(ch, owner_, Effective(volumeScale));
    shots_.push_back({ch, volumeScale});
}

bool AudioSource::isPlaying() const {
    if (Audio::IsPlaying(channel_, owner_)) return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return Audio::IsPlaying(s.channel, owner_); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    // Mute and volume may change any frame (the sound switches do so).
    Audio::SetVolume(channel_, owner_, Effective(1));
    std::erase_if(shots_, [&](const Shot& s) { return !Audio::IsPlaying(s.channel, owner_); });
    for (const Shot& s : shots_)
        Audio::SetVolume(s.channel, owner_, Effective(s.scale));
}

} // namespace eng
