/*
 * Plays sounds and one piece of music through SDL_mixer, opening the device on the first play.
 * Each play records its owner number for the channel it got, and IsPlaying, Stop and SetVolume act
 * only when the caller's number still matches. A holder of an old channel number thus cannot
 * disturb the sound that took the channel over. All state sits in one State object, including the
 * pause flag, which also applies to sounds started while paused.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// At this rate a chunk of 1024 sample frames is about 23 ms of sound, which bounds how soon a new
// sound can be heard.
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;

// Owner numbers start at 1, so 0 in owners marks a channel nobody holds.
struct State {
    bool open = false;
    bool failed = false; // tried and gave up: say so once, then stay silent
    uint64_t nextOwner = 1;
    std::array<uint64_t, Audio::kChannels + 1> owners{}; // the last is the music's
    bool warnedFull = false;
    bool paused = false;
    std::map<std::string, float, std::less<>> groupVolumes;
};
// Built on first use, so it is ready even for calls made during static initialisation.
State& S() {
    static State s;
    return s;
}
// Also turns away the -1 that a failed play returns, before it can index owners.
bool Valid(int channel) {
    return channel >= 0 && channel <= Audio::kMusicChannel;
}
// SDL_mixer counts a paused channel as playing, so IsPlaying stays true during a pause.
bool Playing(int channel) {
    return channel == Audio::kMusicChannel ? Mix_PlayingMusic() != 0 : Mix_Playing(channel) != 0;
}
} // namespace

// A failure is remembered, so later plays return quickly without another attempt until Shutdown
// clears the flag.
bool Audio::EnsureOpen() {
    State& s = S();
    if (s.open) return true;
    if (s.failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.failed = true;
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); sound is off");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        s.failed = true;
        Log::Warning(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "); sound is off");
        // Balances the SDL_InitSubSystem above, which SDL counts by reference.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.owners.fill(0);
    s.open = true;
    // Pause may have been called before there was a device.
    if (s.paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    return true;
}

bool Audio::IsOpen() {
    return S().open;
}

// Clears failed as well, so the next play tries the device again. nextOwner keeps counting, so
// numbers handed out earlier cannot match new sounds. Group volumes are kept too.
void Audio::Shutdown() {
    State& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Streams hold the mixer's decoders, which go with it.
        AudioClip::CloseStreams();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.failed = false;
    s.warnedFull = false;
    s.paused = false;
    s.owners.fill(0);
}

uint64_t Audio::NewOwner() {
    return S().nextOwner++;
}

// Returns the channel, or -1 when nothing was started. The warning about busy channels comes once
// until Shutdown.
int Audio::Play(Mix_Chunk* chunk, bool loop, uint64_t owner) {
    State& s = S();
    if (!chunk || !EnsureOpen()) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (!Valid(channel)) {
        if (!s.warnedFull) {
            s.warnedFull = true;
            Log::Warning("Audio: all " + std::to_string(kChannels) +
                         " channels are busy; a sound was dropped");
        }
        return -1;
    }
    // Replaces the number of whoever had the channel before. If owner 5 had channel 2 and owner 9
    // gets it now, a late Stop(2, 5) finds 9 and does nothing.
    s.owners[static_cast<size_t>(channel)] = owner;
    if (s.paused) Mix_Pause(channel);
    return channel;
}

// There is a single music channel, so new music takes it from the previous owner. After a failed
// start nobody owns it.
int Audio::PlayMusic(Mix_Music* music, bool loop, uint64_t owner) {
    State& s = S();
    if (!music || !EnsureOpen()) return -1;
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        Log::Error(std::string("Audio: cannot play the music (") + Mix_GetError() + ")");
        s.owners[kMusicChannel] = 0;
        return -1;
    }
    s.owners[kMusicChannel] = owner;
    if (s.paused) Mix_PauseMusic();
    return kMusicChannel;
}

bool Audio::IsPlaying(int channel, uint64_t owner) {
    State& s = S();
    return s.open && Valid(channel) && s.owners[static_cast<size_t>(channel)] == owner && Playing(channel);
}

void Audio::Stop(int channel, uint64_t owner) {
    State& s = S();
    if (!s.open || !Valid(channel) || s.owners[static_cast<size_t>(channel)] != owner) return;
    if (channel == kMusicChannel)
        Mix_HaltMusic();
    else
        Mix_HaltChannel(channel);
    s.owners[static_cast<size_t>(channel)] = 0;
}

void Audio::SetVolume(int channel, uint64_t owner, float volume) {
    State& s = S();
    if (!s.open || !Valid(channel) || s.owners[static_cast<size_t>(channel)] != owner) return;
    // Rounds to the mixer's scale of 0 to 128: a volume of 0.3 gives 38.4 and becomes 38, and
    // anything above 1 becomes 128.
    const int level = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    if (channel == kMusicChannel)
        Mix_VolumeMusic(level);
    else
        Mix_Volume(channel, level);
}

// The flag is set even without a device, and a repeated call records no second event.
void Audio::Pause() {
    State& s = S();
    if (s.paused) return;
    s.paused = true;
    if (s.open) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    EventLog::Record("audio", {{"state", "paused"}});
}

void Audio::Resume() {
    State& s = S();
    if (!s.paused) return;
    s.paused = false;
    if (s.open) {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
    EventLog::Record("audio", {{"state", "resumed"}});
}

bool Audio::IsPaused() {
    return S().paused;
}

// Only stores the value; SetVolume does not multiply it in, and channels already playing are not
// changed.
void Audio::SetGroupVolume(const std::string& group, float volume) {
    S().groupVolumes[group] = std::clamp(volume, 0.0f, 1.0f);
}

// A group that was never set plays at full volume, and asking for it adds no entry.
float Audio::GroupVolume(const std::string& group) {
    const auto& volumes = S().groupVolumes;
    auto it = volumes.find(group);
    return it == volumes.end() ? 1.0f : it->second;
}

} // namespace eng
