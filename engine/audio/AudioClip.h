#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {

// A sound loaded from a WAV or OGG file under the resources root ("Sound/hero/damage"),
// or from a file's bytes held in memory (an asset bundle entry). The samples are decoded
// once the audio device is open.
class AudioClip {
public:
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
    // Seconds; 0 while there is no device.
    float length();
    // The decoded samples, or null without a device or when the file cannot be decoded.
    Mix_Chunk* chunk();

    static std::shared_ptr<AudioClip> LoadResource(const std::string& path);
    static std::vector<std::string> ResourceExtensions() { return {".wav", ".ogg"}; }
    // From the bytes of a WAV or OGG file. Null with `error` set when they are neither, or
    // (with a device open) when they do not decode.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes,
                                                std::string& error);
    // Whether the bytes start like a RIFF WAVE or an Ogg file.
    static bool LooksLikeAudio(const std::vector<uint8_t>& bytes);

private:
    bool Decode();

    std::string name_;
    std::filesystem::path file_;
    std::string group_;
    std::vector<uint8_t> bytes_; // an in-memory file, dropped once decoded
    Mix_Chunk* chunk_ = nullptr;
    bool failed_ = false;
};

} // namespace eng
