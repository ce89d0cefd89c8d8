/*
 * Tests asset bundles from packing to loading: a writer builds a zip with an index, AssetBundle
 * opens it from memory or a file, and loaders chosen by file extension turn the entries into typed
 * assets. Opening checks the signature, the index and the declared sizes; damage inside an entry
 * shows only when that entry is read or Verify runs. Failures come back as null or false with a
 * message naming the bundle and the entry, so most tests match parts of that text. Hand-made
 * archives and headers cover input the writer would never produce. The loader table is shared by
 * the process, and a test that changes it has to restore it.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/AssetLoaders.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/Storage.h"
#include "engine/render/Sprite.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "tests/engine/bundle/AssetTestSupport.h"

namespace {

// The expected sprite values come from these attributes: 853 x 480 pixels, and data-ppu as
// pixelsPerUnit.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="853" height="480" data-ppu="100">
<rect width="853" height="480" fill="#345"/></svg>)";

// A zip whose entries are given in order, for archives the writer would never make.
std::vector<uint8_t> RawZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The final 0 of zip_source_buffer leaves ownership of the text with the caller, and libzip
    // reads it only when the archive is closed. The strings must therefore outlive ZipInMemory,
    // which they do as the caller's argument.
    return ZipInMemory([&](zip_t* za) {
        for (auto& [name, text] : entries)
            zip_file_add(za, name.c_str(), zip_source_buffer(za, text.data(), text.size(), 0), 0);
    });
}

// gtest builds a new fixture object for each test, so each one has its own temporary folder.
class AssetBundleTest : public WorldFixture {
protected:
    TempDir dir_;
};

TEST_F(AssetBundleTest, PackedAssetsLoadByNameInIndexOrder) {
    eng::BundleWriter w("props");
    std::string error;
    ASSERT_TRUE(w.Add("street", "street.svg", Bytes(kSvg), error)) << error;
    ASSERT_TRUE(w.Add("notes", "notes.txt", Bytes("hello"), error)) << error;
    auto bytes = w.ToBytes(error);
    ASSERT_TRUE(bytes) << error;

    auto bundle = eng::AssetBundle::LoadFromMemory(*bytes, "props.assetbundle", error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->name(), "props");
    // The order is that of the Add calls, not alphabetical, and the first asset added is the main
    // one.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"street", "notes"}));
    EXPECT_EQ(bundle->mainAssetName(), "street");
    auto sprite = bundle->LoadAsset<eng::Sprite>("street");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 853);
    EXPECT_EQ(sprite->height, 480);
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
    auto notes = bundle->LoadAsset<eng::RawAsset>("notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->text(), "hello");
    EXPECT_TRUE(bundle->mainAsset().Is<eng::Sprite>());

    EXPECT_FALSE(bundle->LoadAsset("absent"));
    EXPECT_TRUE(Logged("props.assetbundle: asset \"absent\" is not in the bundle"));
    // Asking for the wrong type gives null instead of a reinterpreted object.
    EXPECT_FALSE(bundle->LoadAsset<eng::Sprite>("notes")) << "a text asset is not a sprite";
    bundle->Unload(false);
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_EQ(notes->text(), "hello") << "loaded assets outlive the unload";
}

TEST_F(AssetBundleTest, PackingIsDeterministicAndFilesRoundTrip) {
    dir_.Write("in/b.svg", kSvg);
    dir_.Write("in/a.txt", "first by name");
    dir_.Write("in/skip.md", "not packed");
    // Uses a new writer each time, so equal output cannot come from state kept between the two
    // runs.
    auto pack = [&](const std::filesystem::path& out) {
        eng::BundleWriter w("set");
        std::string error;
        EXPECT_TRUE(w.AddFolder(dir_.path() / "in", {".svg", ".txt"}, error)) << error;
        EXPECT_TRUE(w.WriteTo(out, error)) << error;
    };
    pack(dir_.path() / "one.assetbundle");
    pack(dir_.path() / "two.assetbundle");
    auto one = eng::Storage::ReadFile(dir_.path() / "one.assetbundle");
    auto two = eng::Storage::ReadFile(dir_.path() / "two.assetbundle");
    ASSERT_TRUE(one && two);
    // Compares the whole archives, so the zip's own metadata must match as well as the contents.
    EXPECT_EQ(*one, *two);

    std::string error;
    auto bundle = eng::AssetBundle::LoadFromFile(dir_.path() / "one.assetbundle", error);
    ASSERT_TRUE(bundle) << error;
    // AddFolder sorts by file name, so "a" comes first although b.svg was written first. The asset
    // name is the file name without its extension, and skip.md is left out by the extension
    // filter.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bundle->LoadRaw("a")->text(), "first by name");
}

TEST_F(AssetBundleTest, DataThatIsNotABundleIsAClearError) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* inError;
    };
    // Each row gets one stage further than the one before: signature, first entry, XML syntax,
    // then the attributes of an asset. The last row points at index.xml, an entry that exists, so
    // the missing name is the only thing wrong.
    const Case cases[] = {
        {"empty", {}, "not an asset bundle"},
        {"html page", Bytes("<html>502 Bad Gateway</html>"), "not an asset bundle"},
        {"zip without index", RawZip({{"a.txt", "x"}}), "first entry is not \"index.xml\""},
        {"malformed index", RawZip({{"index.xml", "<Bundle"}}), "entry \"index.xml\": malformed XML"},
        {"index names a missing file",
         RawZip({{"index.xml", "<Bundle><Asset name=\"a\" file=\"a.txt\"/></Bundle>"}}),
         "element \"Asset\", attribute \"file\": no entry \"a.txt\""},
        {"asset without name", RawZip({{"index.xml", "<Bundle><Asset file=\"index.xml\"/></Bundle>"}}),
         "element \"Asset\", attribute \"name\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(eng::AssetBundle::LoadFromMemory(c.bytes, "dl/x.assetbundle", error));
        // The message must carry the name passed by the caller, since bytes in memory have no path
        // of their own.
        EXPECT_NE(error.find("dl/x.assetbundle"), std::string::npos) << error;
        EXPECT_NE(error.find(c.inError), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(eng::AssetBundle::LoadFromFile(dir_.path() / "none.assetbundle", error));
    EXPECT_NE(error.find("none.assetbundle"), std::string::npos);
}

// Generated here, never committed: a small archive that declares far more than it holds.
TEST_F(AssetBundleTest, AZipBombIsRefusedBeforeAnythingIsUnpacked) {
    // `each` is the unpacked size of every entry, and `indexPadding` enlarges the index itself.
    // `logged` is looked for in the returned error string.
    struct Case {
        const char* what;
        int count;
        size_t each;
        size_t indexPadding;
        const char* logged;
    };
    // The first row is one byte over the entry cap. The second stays under it with 15 MiB per
    // entry, but five of them add up to 75 MiB and pass the bundle cap. The third puts its 2 MiB
    // into the index, which has a limit of its own.
    const Case cases[] = {
        {"one entry over the entry cap", 1, eng::AssetBundle::kMaxEntryBytes + 1, 0,
         "entry \"a0.bytes\" unpacks to"},
        {"entries under the entry cap, over the bundle cap", 5, 15 << 20, 0,
         "the bundle unpacks to more than"},
        {"an index of two megabytes", 1, 16, 2 << 20, "entry \"index.xml\" unpacks to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bomb = ZipBomb(c.count, c.each, ".bytes", c.indexPadding);
        // Makes sure the archive passes the signature test, so the refusal below comes from the
        // size checks.
        ASSERT_TRUE(eng::AssetBundle::LooksLikeBundle(bomb));
        EXPECT_LT(bomb.size(), 200u << 10) << "it is small on the wire";
        std::string error;
        EXPECT_FALSE(eng::AssetBundle::LoadFromMemory(bomb, "bomb.assetbundle", error));
        EXPECT_NE(error.find("bomb.assetbundle: refused"), std::string::npos) << error;
        EXPECT_NE(error.find(c.logged), std::string::npos) << error;
        EXPECT_NE(error.find("zip bomb"), std::string::npos) << error;
    }
    // Right under both caps it is an ordinary bundle.
    std::string error;
    // Three entries of 1 MiB each, named a0 to a2. Verify and LoadRaw really unpack them, which
    // shows that the caps leave large but legal bundles usable.
    auto fine = eng::AssetBundle::LoadFromMemory(ZipBomb(3, 1 << 20), "fine.assetbundle", error);
    ASSERT_TRUE(fine) << error;
    EXPECT_TRUE(fine->Verify(error)) << error;
    EXPECT_EQ(fine->LoadRaw("a2")->bytes.size(), 1u << 20);
}

TEST_F(AssetBundleTest, VerifyFindsADamagedEntryThatOpeningDoesNot) {
    const std::vector<uint8_t> good = TextBundle("tunes", {"tune_a", "tune_b"});
    std::string error;
    auto whole = eng::AssetBundle::LoadFromMemory(good, "good", error);
    ASSERT_TRUE(whole) << error;
    EXPECT_TRUE(whole->Verify(error)) << error;

    const std::vector<uint8_t> damaged = DamageEntry(good, "tune_b.txt");
    ASSERT_FALSE(damaged.empty());
    auto bundle = eng::AssetBundle::LoadFromMemory(damaged, "tunes.assetbundle", error);
    // Opening reads only the directory and the index, so a damaged entry does not stop it. Callers
    // that need the whole bundle intact must call Verify.
    ASSERT_TRUE(bundle) << "the central directory is intact: " << error;
    EXPECT_FALSE(bundle->Verify(error));
    EXPECT_NE(error.find("tunes.assetbundle: entry \"tune_b.txt\" is damaged"), std::string::npos) << error;
    // Damage is confined to its entry: the neighbour still loads.
    EXPECT_TRUE(bundle->LoadRaw("tune_a"));
    EXPECT_FALSE(bundle->LoadRaw("tune_b"));

    // A larger entry is read in one go up to its size; its checksum is still compared.
    std::string noise;
    // A linear congruential generator with a fixed seed, so the text is the same on every run; the
    // unsigned arithmetic wraps at 32 bits by definition. Seed 7 gives (7 >> 16) % 26 = 0, 'a';
    // the next state is 3429651764, whose upper half 52332 % 26 = 20 gives 'u'. Such text
    // compresses poorly, which keeps the packed entry large.
    for (uint32_t x = 7; noise.size() < 300000; x = x * 1103515245u + 12345u)
        noise += static_cast<char>('a' + (x >> 16) % 26);
    eng::BundleWriter w("music");
    ASSERT_TRUE(w.Add("menu", "menu.txt", Bytes(noise), error)) << error;
    auto packed = w.ToBytes(error);
    ASSERT_TRUE(packed) << error;
    // Bytes overwritten inside the packed data still inflate, to the wrong text.
    std::vector<uint8_t> hurt = *packed;
    const std::string scribble = "damaged!";
    // The entry makes up nearly all of the archive, so its middle lies inside the packed data.
    // Overwriting in place keeps the size and all offsets, so the directory stays valid.
    std::copy(scribble.begin(), scribble.end(), hurt.begin() + static_cast<long>(hurt.size() / 2));
    auto music = eng::AssetBundle::LoadFromMemory(hurt, "music.assetbundle", error);
    ASSERT_TRUE(music) << error;
    EXPECT_FALSE(music->LoadRaw("menu"));
    EXPECT_NE(music->lastError().find("entry \"menu.txt\" is damaged"), std::string::npos)
        << music->lastError();
    EXPECT_FALSE(music->Verify(error));
}

// A small file can declare a sound or a picture far larger than itself once decoded; the
// loaders refuse those from the headers, before anything is decoded.
TEST_F(AssetBundleTest, AssetsThatWouldDecodeTooLargeAreRefused) {
    // Writes the lowest n bytes of v, least significant first, as WAV and Ogg fields need:
    // le(44100, 4) gives 44 AC 00 00 in hex.
    auto le = [](uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    // A WAV header claiming `dataBytes` of sound, followed by a little of it.
    auto wav = [&](uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes) {
        // Bytes per sample frame: 2 channels of 16 bits give 4, so 44100 Hz needs 176400 bytes per
        // second.
        const uint16_t frame = static_cast<uint16_t>(channels * bits / 8);
        // The RIFF size counts everything after its first 8 bytes, hence 36 more than the data in
        // a 44-byte header. Only 64 bytes of sound follow, whatever dataBytes claims.
        return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(channels, 2) +
               le(rate, 4) + le(rate * frame, 4) + le(frame, 2) + le(bits, 2) + "data" + le(dataBytes, 4) +
               std::string(64, '\x80');
    };
    // Two Ogg pages: the Vorbis identification header, and a last page at `samples`.
    auto ogg = [&](uint32_t rate, uint32_t samples) {
        // The start shared by Ogg pages: magic, version 0, a flag byte of 2 for the first page,
        // and an 8-byte position. The closing page has flag 4 and holds the total sample count as
        // its position, from which the length follows without decoding.
        const std::string page = "OggS" + std::string(1, '\0') + std::string(1, '\2') + le(0, 4) + le(0, 4);
        return page + std::string(14, '\0') + "\x01vorbis" + le(0, 4) + std::string(1, '\2') + le(rate, 4) +
               std::string(40, '\0') + "OggS" + std::string(1, '\0') + std::string(1, '\4') + le(samples, 4) +
               le(0, 4) + std::string(20, '\0');
    };
    struct Case {
        const char* what;
        const char* extension;
        std::string bytes;
        const char* refused; // null: it loads
    };
    const std::vector<uint8_t> tiny = TinyWav();
    // The claimed lengths: 12 MiB of 8 kHz bytes is about 1573 s; 635040000 is 176400 bytes x 3600
    // s; and 8000 x 3600 samples at 8000 Hz is again an hour. The large picture is a tiny file
    // that would need 100 million pixels. The two null rows show that ordinary assets still pass.
    const Case cases[] = {
        {"12 MiB of 8 kHz mono bytes", ".wav", wav(8000, 1, 8, 12u << 20), "the sound decodes to about"},
        {"a header-only hour of CD sound", ".wav", wav(44100, 2, 16, 635040000u),
         "the sound decodes to about"},
        {"an hour of Vorbis", ".ogg", ogg(8000, 8000u * 3600), "the sound decodes to about"},
        {"a short real clip", ".wav", std::string(tiny.begin(), tiny.end()), nullptr},
        {"a picture of 10000 x 10000", ".svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="10000" height="10000"><rect width="9" height="9"/></svg>)",
         "the picture declares 10000x10000 pixels"},
        {"the street's size", ".svg", kSvg, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Calls the loader table directly with the extension, so no bundle limits can refuse the
        // data first.
        eng::AnyAsset asset = eng::AssetLoaders::Load(c.extension, "clip", Bytes(c.bytes), error);
        if (c.refused) {
            EXPECT_FALSE(asset);
            EXPECT_NE(error.find(std::string("refused: ") + c.refused), std::string::npos) << error;
        } else {
            EXPECT_TRUE(asset) << error;
        }
    }
}

TEST_F(AssetBundleTest, OnlyTheZipSignaturesLookLikeABundle) {
    struct Case {
        std::string bytes;
        bool bundle;
    };
    // An archive begins with a local file header (PK 3 4) or, when empty, with the end record (PK
    // 5 6). PK 1 2 marks a directory record, which does not come first. The rows "PK" and "" are
    // shorter than a signature and must give false. Explicit lengths fix how many bytes each
    // binary string holds.
    const Case cases[] = {
        {std::string("PK\x03\x04rest", 8), true},
        {std::string("PK\x05\x06", 4), true}, // an empty archive
        {"<html><body>Sign in to the hotel network</body></html>", false},
        {"HTTP/1.1 200 OK", false},
        {"PK", false},
        {"", false},
        {std::string("PK\x01\x02", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(eng::AssetBundle::LooksLikeBundle(Bytes(c.bytes)), c.bundle);
    }
}

TEST_F(AssetBundleTest, MusicFromSeveralFoldersLoadsAsClipsUnlessAnotherLoaderRegisters) {
    const std::vector<uint8_t> wav = TinyWav();
    const std::string wavText(wav.begin(), wav.end());
    dir_.Write("content/music/a_theme.wav", wavText);
    dir_.Write("generated/Sound/Music/b_boss.wav", wavText);
    eng::BundleWriter w("music");
    std::string error;
    ASSERT_TRUE(w.AddFolder(dir_.path() / "content/music", {".wav", ".ogg"}, error));
    ASSERT_TRUE(w.AddFolder(dir_.path() / "generated/Sound/Music", {".wav", ".ogg"}, error));
    ASSERT_TRUE(w.AddFolder(dir_.path() / "not/made/yet", {".wav"}, error))
        << "a missing folder adds nothing";
    auto bytes = w.ToBytes(error);
    ASSERT_TRUE(bytes) << error;
    auto bundle = eng::AssetBundle::LoadFromMemory(*bytes, "music", error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"a_theme", "b_boss"}));

    auto raw = bundle->LoadRaw("b_boss");
    ASSERT_TRUE(raw);
    // LoadRaw returns the packed bytes untouched, whatever loader is registered for the extension.
    EXPECT_EQ(raw->bytes, wav);
    auto clip = bundle->LoadAsset<eng::AudioClip>("b_boss");
    ASSERT_TRUE(clip) << bundle->lastError();
    EXPECT_EQ(clip->name(), "b_boss");

    // A type known only to this test, which shows that a loader may return any asset type and
    // LoadAsset will match it.
    struct Counted {
        size_t frames;
    };
    // Replaces the clip loader for .wav throughout the process until RestoreDefaults runs.
    eng::AssetLoaders::Register(".wav", [](const std::string&, std::vector<uint8_t> b, std::string& err) {
        // Without this check the unsigned subtraction below would wrap to a huge frame count for
        // short input.
        if (b.size() < 44) {
            err = "too short for a WAV";
            return eng::AnyAsset{};
        }
        // Takes a 44-byte header and 2 bytes per mono 16-bit frame: a 172-byte file gives (172 -
        // 44) / 2 = 64.
        return eng::AnyAsset(std::make_shared<Counted>(Counted{(b.size() - 44) / 2}));
    });
    auto counted = bundle->LoadAsset<Counted>("a_theme");
    // Runs before the ASSERT, whose early return would otherwise leave the local loader in place
    // for later tests.
    eng::AssetLoaders::RestoreDefaults();
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->frames, 64u);
    EXPECT_TRUE(bundle->LoadAsset<eng::AudioClip>("a_theme")) << "the clip loader is back";
}

TEST_F(AssetBundleTest, WriterRefusesClashesAndUnsafeEntries) {
    eng::BundleWriter w("x");
    std::string error;
    ASSERT_TRUE(w.Add("a", "a.txt", Bytes("1"), error));
    // In turn: a name already used, a file already used, a path that leaves the bundle, and the
    // name reserved for the index. Each pair is faulty in just one way.
    for (auto [name, file] :
         {std::pair{"a", "other.txt"}, {"b", "a.txt"}, {"c", "../c.txt"}, {"d", "index.xml"}}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(w.Add(name, file, Bytes("2"), error));
        EXPECT_FALSE(error.empty());
    }
    // A refused Add must leave the writer as it was, with only the first asset in it.
    EXPECT_EQ(w.size(), 1u);
}

} // namespace
