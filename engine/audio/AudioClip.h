#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// A sound loaded from a WAV or OGG file under the resources root ("Sound/hero/damage"),
// or from a file's bytes held in memory (an asset bundle entry). Music (the group
// "music") plays as a stream straight from the file or the bytes, which the clip keeps
// while it lives; every other clip is decoded once into samples, on first use.
class AudioClip {
public:
    static constexpr const char* kMusicGroup = "music";

    AudioClip(std::string name, std::filesystem::path file);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    // The folder the clip was loaded from, lower case ("hero" for "Sound/hero/damage"); the
    // sound events and the group volumes go by it. Empty for clips made from bytes until set.
    const std::string& group() const { return group_; }
    void SetGroup(std::string group) { group_ = std::move(group); }
    // Music streams; the rest plays from decoded samples.
    bool streamed() const { return group_ == kMusicGroup; }
    // Seconds; 0 while there is no device.
    float length();
    // The decoded samples, or null without a device or when the file cannot be decoded.
    // Never decodes a streamed clip.
    Mix_Chunk* chunk();
    // The stream of a streamed clip, opened on first use; null for other clips, without a
    // device or when it cannot be opened (said once in the log).
    Mix_Music* music();

    static std::shared_ptr<AudioClip> LoadResource(const std::string& path);
    static std::vector<std::string> ResourceExtensions() { return {".wav", ".ogg"}; }
    // From the bytes of a WAV or OGG file. Null with `error` set when they are neither, or
    // (with a device open) when the mixer cannot read them. Nothing is decoded yet.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes,
                                                std::string& error);
    // Whether the bytes start like a RIFF WAVE or an Ogg file.
    static bool LooksLikeAudio(const std::vector<uint8_t>& bytes);
    // Closes every open stream (the device is about to close); they reopen on next use.
    static void CloseStreams();

private:
    bool Decode();
    Mix_Music* Open() const;
    std::string Describe() const; // the file, or the name of a clip from bytes
    // Whether the mixer can read the file or bytes, without decoding them.
    bool Readable() const;
    void CloseStream();

    std::string name_;
    std::filesystem::path file_;
    std::string group_;
    std::vector<uint8_t> bytes_; // an in-memory file: kept by a stream, dropped once decoded
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    float musicLength_ = -1;
    bool failed_ = false;
};

} // namespace eng
