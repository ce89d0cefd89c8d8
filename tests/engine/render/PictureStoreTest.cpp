/*
 * Checks that large rasterised pictures are kept on disk and read back, and that bad, stale or
 * surplus files are dealt with. A test draws a sprite, empties the memory cache to imitate a new
 * start and draws again; the counters for rasterisations and reads then tell whether the picture
 * was made or came from its file. Cache and store are shared by the whole process, so counters are
 * compared as differences and the fixture points the store at a temporary folder. Files are
 * written on another thread, so a test waits for the writer before it looks at the folder.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/PictureStore.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBitmap.h"
#include "engine/render/SpriteCache.h"

namespace {
namespace fs = std::filesystem;

// The name decides the file and the SVG text its content, so a second colour under the same name
// stands for changed art.
std::shared_ptr<eng::Sprite> Backdrop(const std::string& name, const std::string& colour = "#3050a0") {
    return eng::Sprite::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"90\">"
                                "<rect width=\"160\" height=\"90\" fill=\"" +
                                    colour +
                                    "\"/><circle cx=\"80\" cy=\"45\" r=\"30\" fill=\"#f0e0a0\"/></svg>",
                                name);
}

// Copies the pixels row by row, leaving out any padding between rows. The copy outlives the
// bitmap, so pictures can be compared after the first one is let go.
std::vector<uint32_t> Pixels(const eng::SpriteBitmap& b) {
    std::vector<uint32_t> out;
    for (int y = 0; y < b.height(); ++y)
        out.insert(out.end(), b.Row(y), b.Row(y) + b.width());
    return out;
}

class PictureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("rl-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name may repeat between runs, and a file kept by an earlier one would turn an
        // expected rasterisation into a read.
        fs::remove_all(folder_);
        store().SetFolder(folder_);
        store().SetBound(eng::PictureStore::kDefaultBound);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        cache().Clear();
        sink_ = eng::Log::SetSink([this](eng::LogLevel, const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink holds this fixture, so it is replaced before log_ goes away. The cache is
        // emptied while the renderer its bitmaps were made with still exists, and the renderer
        // goes before the surface it draws on.
        eng::Log::SetSink(sink_);
        cache().Clear();
        store().SetFolder({});
        store().SetBound(eng::PictureStore::kDefaultBound);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    static eng::SpriteCache& cache() { return eng::SpriteCache::Get(); }
    static eng::PictureStore& store() { return eng::PictureStore::Get(); }
    // The backdrop's picture at the screen's size, made or read.
    // The store writes on its own thread: the file is looked at once it is written.
    std::shared_ptr<const eng::SpriteBitmap> Draw(eng::Sprite& s) {
        auto bitmap = s.GetBitmap(renderer_, eng::Display::width(), eng::Display::height());
        store().Finish();
        return bitmap;
    }
    fs::path FileOf(const std::string& name) const {
        return store().FileOf(name, eng::Display::width(), eng::Display::height());
    }
    // Throws if the folder does not exist and gives no fixed order, so tests compare the whole
    // list only where one file is expected.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder_))
            out.push_back(e.path());
        return out;
    }

    fs::path folder_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    eng::Log::Sink sink_;
    std::vector<std::string> log_;
};

TEST_F(PictureStoreTest, ABackdropMadeOnceIsReadBackOnTheNextStart) {
    auto backdrop = Backdrop("Sprites/Test/Backdrop");
    const uint64_t made = cache().rasterisations(), reads = store().reads();
    auto first = Draw(*backdrop);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache().rasterisations(), made + 1);
    EXPECT_TRUE(fs::exists(FileOf("Sprites/Test/Backdrop")));
    const std::vector<uint32_t> pixels = Pixels(*first);
    first.reset();

    cache().Clear(); // as a new process finds it
    auto again = Draw(*backdrop);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cache().rasterisations(), made + 1);
    EXPECT_EQ(store().reads(), reads + 1);
    EXPECT_EQ(Pixels(*again), pixels);
    EXPECT_TRUE(log_.empty());

    // Small pictures rasterise fast and keep no file; the prerasterising path reads too.
    cache().Clear();
    auto icon = Backdrop("Sprites/Test/Icon");
    eng::Sprite::MakeAll(
        renderer_, {{icon.get(), 64, 36}, {backdrop.get(), eng::Display::width(), eng::Display::height()}},
        true);
    // Counted from the start of the test: one read by the second Draw and one by MakeAll for the
    // backdrop. The icon adds neither a read nor a file.
    EXPECT_EQ(store().reads(), reads + 2);
    EXPECT_EQ(Files().size(), 1u);
}

TEST_F(PictureStoreTest, AStaleOrBrokenFileIsLoggedRemovedAndMadeAgain) {
    const std::string name = "Sprites/Test/Backdrop";
    struct Case {
        const char* what;
        void (*damage)(const fs::path&);
        const char* logged;
    } cases[] = {
        {"cut off", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, "cut off"},
        {"a pixel changed",
         [](const fs::path& f) {
             // Opened for reading and writing so that the file is not truncated. One byte is
             // overwritten in the middle while the length stays the same, so only a check of the
             // contents can notice.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2));
             io.put('\x5a');
         },
         "damaged"},
        {"not a picture", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "<html>"; },
         "header"},
        {"the SVG changed", nullptr, "stale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache().Clear();
        log_.clear();
        auto backdrop = Backdrop(name);
        // From the second round on the folder still holds the good file of the round before, so
        // this may read instead of rasterise. Either way a whole file is there to damage.
        ASSERT_NE(Draw(*backdrop), nullptr);
        const fs::path file = FileOf(name);
        ASSERT_TRUE(fs::exists(file));
        if (c.damage) c.damage(file);
        // A later start, with the same art or (stale) a new version of it.
        cache().Clear();
        auto later = c.damage ? Backdrop(name) : Backdrop(name, "#a03030");
        const uint64_t made = cache().rasterisations();
        auto bitmap = Draw(*later);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(cache().rasterisations(), made + 1);
        // ASSERT, since the lines below index the log. One bad file gives one line that names the
        // file, the reason and the picture.
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(file.string()), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find(c.logged), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find(name), std::string::npos) << log_[0];
        // Made again and kept again: the next start reads it.
        cache().Clear();
        const uint64_t reads = store().reads();
        auto reread = Draw(*later);
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(store().reads(), reads + 1);
        EXPECT_EQ(Pixels(*reread), Pixels(*bitmap));
        EXPECT_EQ(log_.size(), 1u);
    }
}

TEST_F(PictureStoreTest, TheFolderStaysUnderItsBoundTheLeastRecentlyUsedGoingFirst) {
    const size_t one = static_cast<size_t>(eng::Display::width()) * eng::Display::height() * 4 + 64;
    // If one were 1000 bytes the bound would be 2500: two files fit, and a third would bring the
    // folder to about 3000, so one has to go.
    store().SetBound(one * 5 / 2); // two files and a half
    std::vector<std::shared_ptr<eng::Sprite>> backdrops;
    for (int i = 0; i < 4; ++i)
        backdrops.push_back(Backdrop("Sprites/Test/Backdrop" + std::to_string(i)));
    // Made in order, each an hour after the one before (file times are coarse); the first
    // is read again last, so it counts as the most recently used of the three old ones.
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Draw(*backdrops[i]), nullptr);
        // Picture 0 gets a time 10 hours back and picture 1 a time 9 hours back, so by these times
        // alone 0 would go first. Only the read below, which renews 0, makes 1 the oldest.
        fs::last_write_time(FileOf(backdrops[i]->path), now - std::chrono::hours(10 - i));
    }
    cache().Clear();
    ASSERT_NE(Draw(*backdrops[0]), nullptr); // read: now the newest
    ASSERT_NE(Draw(*backdrops[2]), nullptr); // three files: backdrop 1 goes
    auto exists = [&](int i) { return fs::exists(FileOf(backdrops[i]->path)); };
    EXPECT_TRUE(exists(0));
    EXPECT_FALSE(exists(1));
    EXPECT_TRUE(exists(2));
    uintmax_t total = 0;
    for (const fs::path& f : Files())
        total += fs::file_size(f);
    EXPECT_LE(total, store().bound());

    // A bound smaller than one picture keeps none.
    store().SetBound(one / 2);
    // The picture is still handed out; it is just not kept, and the two older files go as well.
    ASSERT_NE(Draw(*backdrops[3]), nullptr);
    EXPECT_TRUE(Files().empty());
}

TEST_F(PictureStoreTest, AFolderThatCannotBeWrittenIsLoggedOnceAndPicturesAreStillMade) {
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // first draw tries to use the path as a folder.
    std::ofstream(folder_) << "a file where the folder should be";
    const uint64_t made = cache().rasterisations();
    auto a = Backdrop("Sprites/Test/A"), b = Backdrop("Sprites/Test/B");
    EXPECT_NE(Draw(*a), nullptr);
    EXPECT_NE(Draw(*b), nullptr);
    EXPECT_EQ(cache().rasterisations(), made + 2);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(folder_.string()), std::string::npos) << log_[0];
    fs::remove(folder_);
}

TEST_F(PictureStoreTest, APictureStillBeingWrittenIsReadOnceWholeAndNoTemporaryFileStays) {
    auto backdrop = Backdrop("Sprites/Test/Backdrop");
    // No Finish between: the second start's read waits for the first one's write.
    auto first = backdrop->GetBitmap(renderer_, eng::Display::width(), eng::Display::height());
    ASSERT_NE(first, nullptr);
    const std::vector<uint32_t> pixels = Pixels(*first);
    first.reset();
    cache().Clear();
    const uint64_t made = cache().rasterisations(), reads = store().reads();
    auto again = Draw(*backdrop);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(store().reads(), reads + 1);
    EXPECT_EQ(cache().rasterisations(), made);
    EXPECT_EQ(Pixels(*again), pixels);
    // An exact list, so a leftover temporary file would fail it as surely as a missing picture.
    EXPECT_EQ(Files(), std::vector<fs::path>{FileOf("Sprites/Test/Backdrop")});
    EXPECT_TRUE(log_.empty());
}

TEST_F(PictureStoreTest, AWriteCutShortByAKilledRunIsNotTrustedAndIsMadeAgain) {
    const std::string name = "Sprites/Test/Backdrop";
    auto backdrop = Backdrop(name);
    ASSERT_NE(Draw(*backdrop), nullptr);
    const fs::path file = FileOf(name);
    // What a run killed mid-write leaves: half a temporary file, no picture file.
    fs::path temp = file;
    temp += ".tmp";
    // Renamed, not copied: the picture's own name must be free, so that the store finds nothing to
    // read and the read count stays unchanged below.
    fs::rename(file, temp);
    fs::resize_file(temp, fs::file_size(temp) / 2);
    // And one another picture's write left a while ago.
    fs::path stray = FileOf("Sprites/Test/Other");
    stray += ".tmp";
    std::ofstream(stray, std::ios::binary) << "RLPC";
    fs::last_write_time(stray, fs::file_time_type::clock::now() - std::chrono::hours(1));
    cache().Clear();
    const uint64_t made = cache().rasterisations(), reads = store().reads();
    ASSERT_NE(Draw(*backdrop), nullptr);
    EXPECT_EQ(cache().rasterisations(), made + 1);
    EXPECT_EQ(store().reads(), reads);
    // Made again, and the leftover cleared away when the folder is next tidied.
    EXPECT_EQ(Files(), std::vector<fs::path>{file});
    cache().Clear();
    ASSERT_NE(Draw(*backdrop), nullptr);
    EXPECT_EQ(store().reads(), reads + 1);
    // An interrupted write is passed over quietly, unlike a damaged picture file, which is logged.
    EXPECT_TRUE(log_.empty());
}

TEST_F(PictureStoreTest, APictureMadeAheadIsReadAtItsFirstDrawInsteadOfRasterised) {
    auto ahead = Backdrop("Sprites/Test/Ahead");
    const int w = eng::Display::width(), h = eng::Display::height();
    const uint64_t made = cache().rasterisations(), reads = store().reads(), before = store().madeAhead();
    ASSERT_TRUE(ahead->MakeAhead(w, h));
    EXPECT_FALSE(ahead->MakeAhead(w, h)) << "queued already";
    EXPECT_EQ(cache().rasterisations(), made + 1);
    // Drawn at once: the draw waits for the store's thread rather than making it twice.
    auto drawn = Draw(*ahead);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(cache().rasterisations(), made + 1);
    EXPECT_EQ(store().reads(), reads + 1);
    EXPECT_EQ(store().madeAhead(), before + 1);
    EXPECT_FALSE(ahead->MakeAhead(w, h)) << "kept already";
    // The same pixels as a picture made on the spot.
    auto direct = Backdrop("Sprites/Test/Direct");
    auto made2 = Draw(*direct);
    ASSERT_NE(made2, nullptr);
    EXPECT_EQ(Pixels(*drawn), Pixels(*made2));
    // Small pictures and bitmaps are not worth it.
    EXPECT_FALSE(Backdrop("Sprites/Test/Icon")->MakeAhead(64, 36));
    EXPECT_TRUE(log_.empty());
}

TEST_F(PictureStoreTest, TheWriterFinishesItsQueueWhenTheStoreGoesAway) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(picture, nullptr);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 40, 20, 255));
    const std::string source = "<svg/>";
    fs::path file;
    {
        // A separate store, so that its destructor runs at the end of this block. Finish is not
        // called: leaving the block has to complete both queued writes, or the files looked for
        // below would be missing.
        eng::PictureStore own;
        own.SetFolder(folder_ / "own");
        file = own.FileOf("Sprites/Test/Quit", 640, 360);
        // The picture is freed only at the end of the test, after this store has gone, so queued
        // writes may still use it.
        own.Write("Sprites/Test/Quit", source, picture);
        own.Write("Sprites/Test/Quit2", source, picture);
    } // as at the program's end
    EXPECT_TRUE(fs::exists(file));
    eng::PictureStore later;
    later.SetFolder(folder_ / "own");
    SDL_Surface* read = later.Read("Sprites/Test/Quit", source, 640, 360);
    ASSERT_NE(read, nullptr);
    // Written in the file's own format: the same colour, whatever order it came in.
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // Index 1234 is row 1, column 594 at 640 pixels a row; the picture has one colour, so any
    // pixel would do. SDL_GetRGBA decodes through the surface's own format, which may differ from
    // the ABGR8888 handed to Write.
    SDL_GetRGBA(static_cast<const Uint32*>(read->pixels)[1234], read->format, &r, &g, &b, &a);
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({200, 40, 20, 255}));
    SDL_FreeSurface(read);
    read = later.Read("Sprites/Test/Quit2", source, 640, 360);
    EXPECT_NE(read, nullptr);
    SDL_FreeSurface(read);
    SDL_FreeSurface(picture);
    EXPECT_TRUE(log_.empty());
}

} // namespace
