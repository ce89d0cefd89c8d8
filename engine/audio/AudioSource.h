#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

// Plays its clip (effects and music alike) and any number of one-shots over it. Volume
// and mute apply to everything it plays, every frame. Every start writes a "sound" event,
// device or not. Whether it still plays is judged on the game's unscaled clock from the
// clip's length, not on the mixer's threads, so a run at a fixed step stays repeatable.
// Music clips stream on the mixer's one music channel: the latest started is heard.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = true;

    void Play();
    void Stop();
    // Plays the clip once on a channel of its own, leaving the source's clip playing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // The clip or a one-shot is still sounding.
    bool isPlaying() const;
    // The channel of the source's own clip, -1 when it plays none.
    int channel() const { return channel_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float Effective(float scale, const AudioClip* of) const;
    int StartOnChannel(AudioClip& played, bool looping); // a channel, or -1
    static double EndOf(AudioClip& played, bool looping);

    uint64_t owner_ = 0;
    int channel_ = -1;
    double clipEnd_ = 0; // unscaled time at which the source's clip falls silent
    struct Shot {
        int channel;
        float scale;
        std::shared_ptr<AudioClip> clip;
        double end;
    };
    std::vector<Shot> shots_;
};

} // namespace eng
