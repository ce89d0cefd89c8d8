#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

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
    // We close the file ourselves: the mixer leaks it when decoding fails.
    if (SDL_RWops* rw = SDL_RWFromFile(file_.string().c_str(), "rb")) {
        chunk_ = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!chunk_) {
        failed_ = true;
        Log::Error("AudioClip \"" + file_.string() + "\": cannot decode: " + Mix_GetError());
    }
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
    // A file that does not decode is no clip; without a device it cannot be checked yet.
    if (Audio::EnsureOpen() && !clip->Decode()) return nullptr;
    return clip;
}

} // namespace eng
