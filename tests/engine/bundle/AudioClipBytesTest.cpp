/*
 * Audio clips are built here from bytes in memory instead of from a file, first through the loader
 * chosen by extension, then directly, then out of a bundle read from the streaming assets. Results
 * depend on whether an audio device opens, so each test asks EnsureOpen and adjusts its
 * expectations: with no device, decoding can't be checked, only the accepted or refused bytes and
 * the names.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/AssetLoaders.h"
#include "engine/core/Storage.h"
#include "support/WorldFixture.h"
#include "tests/engine/bundle/AssetTestSupport.h"

namespace {

class AudioClipBytesTest : public WorldFixture {};

// Pads with 0x5a up to size, so "OggS" with size 256 gives 4 real bytes and 252 of filler. The
// size must not be below the prefix length, or resize would cut the prefix.
std::vector<uint8_t> WithPrefix(const std::string& prefix, size_t size) {
    std::vector<uint8_t> b(prefix.begin(), prefix.end());
    b.resize(size, 0x5a);
    return b;
}

TEST_F(AudioClipBytesTest, TheLoaderMakesClipsFromWavBytesAndRefusesOtherData) {
    // Asked once before the table runs, because it decides which of the two expected columns
    // applies to every row.
    const bool device = eng::Audio::EnsureOpen();
    std::vector<uint8_t> truncated = TinyWav();
    truncated.resize(20); // the header announces a format chunk that is not there
    struct Case {
        const char* what;
        std::string extension;
        std::vector<uint8_t> bytes;
        bool clip;         // with a device open
        bool clipNoDevice; // without one only the first bytes are checked
    };
    const Case cases[] = {
        {"a PCM WAV", ".wav", TinyWav(), true, true},
        {"the extension in capitals", ".WAV", TinyWav(), true, true},
        {"a WAV under .ogg", ".ogg", TinyWav(), true, true},
        {"text", ".wav", Bytes("not a sound at all"), false, false},
        {"no bytes", ".wav", {}, false, false},
        {"RIFF but not WAVE", ".wav", WithPrefix("RIFF\x10\0\0\0AVI ", 64), false, false},
        {"a cut-off WAV header", ".wav", truncated, false, true},
        {"an Ogg page of noise", ".ogg", WithPrefix("OggS", 256), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        eng::AnyAsset asset = eng::AssetLoaders::Load(c.extension, "theme", c.bytes, error);
        // The columns differ for the cut-off WAV and the Ogg noise: their opening bytes look
        // right, so they pass without a device and fail once a real decode is tried.
        const bool expected = device ? c.clip : c.clipNoDevice;
        EXPECT_EQ(asset.Is<eng::AudioClip>(), expected);
        EXPECT_EQ(error.empty(), expected) << error;
        if (asset.Is<eng::AudioClip>()) {
            EXPECT_EQ(asset.As<eng::AudioClip>()->name(), "theme");
        }
    }
}

// 64 samples at 8000 a second last 0.008 s, and the tolerance accepts 0.006 to 0.010, which leaves
// room for rounding when the device resamples.
TEST_F(AudioClipBytesTest, AClipFromBytesDecodesToItsLength) {
    if (!eng::Audio::EnsureOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
    std::string error;
    auto clip = eng::AudioClip::FromBytes("ramp", TinyWav(), error);
    ASSERT_TRUE(clip) << error;
    ASSERT_NE(clip->chunk(), nullptr);
    EXPECT_TRUE(clip->file().empty()) << "it has no file behind it";
    // 64 samples at 8 kHz, whatever rate the device converts them to.
    EXPECT_NEAR(clip->length(), 64.0f / 8000, 0.002f);
}

TEST_F(AudioClipBytesTest, TheShippedMusicBundleHoldsEveryTrackAsAClip) {
    std::string error;
    auto bundle =
        eng::AssetBundle::LoadFromFile(eng::Storage::StreamingAssetsPath() / "music.assetbundle", error);
    ASSERT_TRUE(bundle) << error;
    // Opened before the clips are loaded, since the length check below holds only for clips that
    // were decoded. Names are checked either way.
    const bool device = eng::Audio::EnsureOpen();
    for (const char* name : {"menu", "fight1", "fight2", "win", "lose"}) {
        SCOPED_TRACE(name);
        auto clip = bundle->LoadAsset<eng::AudioClip>(name);
        ASSERT_TRUE(clip) << bundle->lastError();
        EXPECT_EQ(clip->name(), name);
        if (device) {
            EXPECT_GT(clip->length(), 3.0f) << "the shortest track, the win fanfare, is 3.8 s";
        }
    }
}

} // namespace
