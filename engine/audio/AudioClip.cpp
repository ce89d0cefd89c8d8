#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {
// Clips with an open stream, closed before the device (and the mixer's decoders) go.
std::set<AudioClip*>& OpenStreams() {
    static std::set<AudioClip*> clips;
    return clips;
}
} // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

AudioClip::~AudioClip() {
    // The stream goes first: it reads bytes_ until it is freed. Safe with the device
    // closed too: the mixer then only frees the samples.
    CloseStream();
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::string AudioClip::Describe() const {
    return file_.empty() ? name_ : file_.string();
}

Mix_Music* AudioClip::Open() const {
    if (file_.empty())
        return Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1);
    return Mix_LoadMUS(file_.string().c_str());
}

bool AudioClip::Readable() const {
    Mix_Music* probe = Open();
    if (probe) Mix_FreeMusic(probe);
    return probe != nullptr;
}

void AudioClip::CloseStream() {
    if (!music_) return;
    Mix_FreeMusic(music_); // halts it first when it is the one playing
    music_ = nullptr;
    OpenStreams().erase(this);
}

void AudioClip::CloseStreams() {
    for (AudioClip* clip : std::set<AudioClip*>(OpenStreams()))
        clip->CloseStream();
}

bool AudioClip::Decode() {
    if (chunk_) return true;
    if (failed_ || streamed() || !Audio::EnsureOpen()) return false;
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
        Log::Error("AudioClip \"" + Describe() + "\": cannot decode: " + Mix_GetError());
    }
    // The mixer copied the samples out.
    if (chunk_ && inMemory) std::vector<uint8_t>().swap(bytes_);
    return chunk_ != nullptr;
}

Mix_Chunk* AudioClip::chunk() {
    return Decode() ? chunk_ : nullptr;
}

Mix_Music* AudioClip::music() {
    if (music_) return music_;
    if (failed_ || !streamed() || !Audio::EnsureOpen()) return nullptr;
    music_ = Open();
    if (!music_) {
        failed_ = true;
        Log::Error("AudioClip \"" + Describe() + "\": cannot play as a stream: " + Mix_GetError());
        return nullptr;
    }
    OpenStreams().insert(this);
    return music_;
}

float AudioClip::length() {
    if (streamed()) {
        if (musicLength_ < 0 && music())
            musicLength_ = static_cast<float>(std::max(0.0, Mix_MusicDuration(music_)));
        return std::max(musicLength_, 0.0f);
    }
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
    // Music is only opened to check it: it is read as it plays.
    if (Audio::EnsureOpen()) {
        if (clip->streamed() && !clip->Readable()) {
            Log::Error("AudioClip \"" + file.string() + "\": cannot decode: " + Mix_GetError());
            return nullptr;
        }
        if (!clip->streamed() && !clip->Decode()) return nullptr;
    }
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
    // Its group (and so whether it streams) is set by its user; decoding waits for the
    // first play, so a bundle of music costs its bytes and no samples.
    if (Audio::EnsureOpen() && !clip->Readable()) {
        error = std::string("cannot decode: ") + Mix_GetError();
        return nullptr;
    }
    return clip;
}

} // namespace eng
