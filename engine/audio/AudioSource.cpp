/*
 * Starts a component's clip and its one-shots on mixer channels, and works out from clip lengths
 * and the unscaled clock when each falls silent. Play and PlayOneShot start a channel, set its
 * volume and record an event; LateUpdate then reapplies volumes and drops ended shots. The owner_
 * id, taken on first play, goes with every channel call. Stop, also run on disable, ends the clip
 * and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/core/EventLog.h"
#include "engine/core/Time.h"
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

// The factors multiply: volume 0.5, scale 0.5 and a group at 0.8 give 0.2. A null clip counts as
// group volume 1.
float AudioSource::Effective(float scale, const AudioClip* of) const {
    if (mute) return 0.0f;
    return volume * scale * (of ? Audio::GroupVolume(of->group()) : 1.0f);
}

double AudioSource::EndOf(AudioClip& played, bool looping) {
    // Without a device nothing sounds, so nothing keeps a source busy.
    if (!Audio::IsOpen()) return 0;
    // Infinity is later than any clock reading, so a looping clip counts as playing until Play or
    // Stop resets clipEnd_.
    if (looping) return std::numeric_limits<double>::infinity();
    return Time::unscaledTime() + static_cast<double>(played.length());
}

namespace {
void Heard(const AudioClip& clip, float volume) {
    EventLog::Record("sound", {{"clip", clip.name()}, {"group", clip.group()}, {"volume", volume}});
}
} // namespace

int AudioSource::StartOnChannel(AudioClip& played, bool looping) {
    // music() returns null for a clip that does not stream and chunk() for one that does, so both
    // branches must follow streamed().
    if (played.streamed()) return Audio::PlayMusic(played.music(), looping, owner_);
    return Audio::Play(played.chunk(), looping, owner_);
}

void AudioSource::Play() {
    if (!owner_) owner_ = Audio::NewOwner();
    Audio::Stop(channel_, owner_);
    channel_ = -1;
    clipEnd_ = 0;
    if (!clip) return;
    channel_ = StartOnChannel(*clip, loop);
    // Must follow the start: fetching the samples or stream may be what opens the device, and
    // EndOf gives 0 while it is closed.
    clipEnd_ = EndOf(*clip, loop);
    Audio::SetVolume(channel_, owner_, Effective(1, clip.get()));
    Heard(*clip, Effective(1, clip.get()));
}

void AudioSource::Stop() {
    Audio::Stop(channel_, owner_);
    channel_ = -1;
    clipEnd_ = 0;
    for (const Shot& s : shots_)
        Audio::Stop(s.channel, owner_);
    shots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!owner_) owner_ = Audio::NewOwner();
    const double now = Time::unscaledTime();
    std::erase_if(shots_, [&](const Shot& s) { return s.end <= now; });
    int ch = StartOnChannel(*oneShot, false);
    Audio::SetVolume(ch, owner_, Effective(volumeScale, oneShot.get()));
    Heard(*oneShot, Effective(volumeScale, oneShot.get()));
    const double end = EndOf(*oneShot, false);
    // At time 10 a shot of 1.5 seconds is kept until 11.5, even when its channel is -1. Without a
    // device its end is 0 and it is not kept.
    if (end > now) shots_.push_back({ch, volumeScale, oneShot, end});
}

bool AudioSource::isPlaying() const {
    const double now = Time::unscaledTime();
    if (clipEnd_ > now) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return s.end > now; });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    // Mute and volume may change any frame (the sound switches do so).
    Audio::SetVolume(channel_, owner_, Effective(1, clip.get()));
    const double now = Time::unscaledTime();
    std::erase_if(shots_, [&](const Shot& s) { return s.end <= now; });
    for (const Shot& s : shots_)
        Audio::SetVolume(s.channel, owner_, Effective(s.scale, s.clip.get()));
}

} // namespace eng
