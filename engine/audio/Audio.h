#pragma once

#include <cstdint>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// The mixer device, opened on first use. When no device can be opened it says so once
// and every source stays silent. Channels remember which source started them, so a
// source never mistakes a reused channel for its own. Music has one channel of its own
// beside them, kMusicChannel: a stream started there replaces the one playing.
class Audio {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = kChannels;

    // Opens the device if it is not open yet; false when there is none.
    static bool EnsureOpen();
    static bool IsOpen();
    // Closes the device; the next use tries to open it again.
    static void Shutdown();

    static uint64_t NewOwner();
    // A free channel playing the chunk (looping or once) for owner, or -1.
    static int Play(Mix_Chunk* chunk, bool loop, uint64_t owner);
    // Streams the music (looping or once) for owner: kMusicChannel, or -1.
    static int PlayMusic(Mix_Music* music, bool loop, uint64_t owner);
    static bool IsPlaying(int channel, uint64_t owner);
    static void Stop(int channel, uint64_t owner);
    static void SetVolume(int channel, uint64_t owner, float volume);

    // Holds every channel where it is (the app went to the background) until Resume;
    // sounds started meanwhile wait too. Paused sounds still count as playing. Each
    // change is written to the events file ("audio", "state": "paused" or "resumed").
    static void Pause();
    static void Resume();
    static bool IsPaused();
    // A level 0..1 for every clip of one group (the settings' music and effect volumes);
    // 1 for a group never set. Sources apply it on their next frame.
    static void SetGroupVolume(const std::string& group, float volume);
    static float GroupVolume(const std::string& group);
};

} // namespace eng
