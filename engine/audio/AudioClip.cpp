#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {

AudioClip::AudioClip(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

AudioClip::~AudioClip() {
    // Safe with the device closed too: the mixer then only frees the samples.
    if (chunk_) Mix_FreeChunk(chunk_);
}

bool AudioClip::Decode() {
    if (chunk_) return true;
    if (failed_ || !Audio::EnsureOpen()) return false;
    const bool inMemory = file_.empty();
    // We close the source ourselves: the mixer leaks it when decoding fails.
    SDL_RWops* rw = inMemory ? SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()))
                             : SDL_RWFromFile(file_.string().c_str(), "rb");
    if (rw) {
        chunk_ = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!chunk_) {
        failed_ = true;
        Log::Error("AudioClip \"" + (inMemory ? name_ : file_.string()) +
                   "\": cannot decode: " + Mix_GetError());
    }
    // The mixer copied the samples out.
    if (chunk_ && inMemory) std::vector<uint8_t>().swap(bytes_);
    return chunk_ != nullptr;
}

Mix_Chunk* AudioClip::chunk() {
    return Decode() ? chunk_ : nullptr;
}

float AudioClip::length() {
    if (!Decode()) return 0;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
    const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    return static_cast<float>(chunk_->alen) / static_cast<float>(frequency * channels * bytes);
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
    std::filesystem::path file = Resources::Locate(path, ResourceExtensions());
    if (file.empty()) return nullptr;
    auto clip = std::make_shared<AudioClip>(file.stem().string(), file);
    std::string group = std::filesystem::path(path).parent_path().filename().string();
    std::transform(group.begin(), group.end(), group.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    clip->SetGroup(std::move(group));
    // A file that does not decode is no clip; without a device it cannot be checked yet.
    if (Audio::EnsureOpen() && !clip->Decode()) return nullptr;
    return clip;
}

bool AudioClip::LooksLikeAudio(const std::vector<uint8_t>& bytes) {
    auto at = [&](size_t offset, const char* tag) {
        return bytes.size() >= offset + 4 && std::memcmp(bytes.data() + offset, tag, 4) == 0;
    };
    return (at(0, "RIFF") && at(8, "WAVE")) || at(0, "OggS");
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes,
                                                std::string& error) {
    if (!LooksLikeAudio(bytes)) {
        error = "not a WAV or OGG file";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), std::filesystem::path());
    clip->bytes_ = std::move(bytes);
    if (Audio::EnsureOpen() && !clip->Decode()) {
        error = std::string("cannot decode: ") + Mix_GetError();
        return nullptr;
    }
    return clip;
}

} // namespace eng
