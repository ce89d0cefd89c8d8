/*
 * Checks that file paths turn into file addresses and that a web request can read the files back
 * through them. The first tests compare the address text alone; the last writes real files into
 * oddly named folders and fetches them. Requests finish while the world steps, so the reading test
 * waits with StepUntil before looking at a result.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/web/FileUrl.h"
#include "engine/web/WebRequest.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "tests/engine/bundle/AssetTestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(FileUrlTest, EncodesEveryCharacterAnAddressParserWouldTakeApart) {
    struct Case {
        const char* path;
        const char* url;
    };
    // Letters, digits, slashes and - _ . ~ stay as they are; other bytes become % and two capital
    // hex digits. The accented letter is two bytes in UTF-8 and so gives two codes. Dot segments
    // and doubled slashes are resolved first.
    const Case cases[] = {
        {"/plain/cache.assetbundle", "file:///plain/cache.assetbundle"},
        {"/saves/my games/maps", "file:///saves/my%20games/maps"},
        {"/saves/#1/maps", "file:///saves/%231/maps"},
        {"/saves/100%/maps", "file:///saves/100%25/maps"},
        {"/saves/why?/maps", "file:///saves/why%3F/maps"},
        {"/saves/caf\xc3\xa9/maps", "file:///saves/caf%C3%A9/maps"},
        {"/saves/a+b&c;d=e/maps", "file:///saves/a%2Bb%26c%3Bd%3De/maps"},
        {"/saves/./x//y/../maps", "file:///saves/x/maps"},
        {"/keep-these_chars.~/ok", "file:///keep-these_chars.~/ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(eng::FileUrl::FromPath(c.path), c.url);
    }
}

TEST(FileUrlTest, ARelativePathIsTakenFromTheWorkingFolder) {
    const std::string cwd = fs::current_path().generic_string();
    // The working folder may itself hold characters that need encoding, so the expected address
    // encodes it too.
    EXPECT_EQ(eng::FileUrl::FromPath("data dir/maps"),
              "file://" + eng::FileUrl::EncodePath(cwd) + "/data%20dir/maps");
    EXPECT_EQ(eng::FileUrl::FromPath("./maps"), "file://" + eng::FileUrl::EncodePath(cwd) + "/maps");
}

class FileUrlReadTest : public WorldFixture {};

// The addresses are read back by the web request: the same bytes come out of every folder.
TEST_F(FileUrlReadTest, FilesInAwkwardFoldersReadBackThroughTheirAddress) {
    TempDir dir;
    // One folder really has %25 in its name. If its percent sign were not encoded, reading would
    // decode it and look for per%cent instead.
    const char* folders[] = {"with space", "hash#tag", "per%25cent", "ask?me", "caf\xc3\xa9", "a b#c%d?e"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        // The content names its folder, so a request that reached the wrong file would show.
        const fs::path file =
            dir.Write(std::string(folder) + "/maps.assetbundle", std::string("bytes of ") + folder);
        auto r = eng::WebRequest::Get(eng::FileUrl::FromPath(file));
        ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
        EXPECT_TRUE(r->succeeded()) << r->error();
        EXPECT_EQ(r->text(), std::string("bytes of ") + folder);
    }
    // A relative path from the working folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    auto r = eng::WebRequest::Get(eng::FileUrl::FromPath("with space/maps.assetbundle"));
    // The working folder is shared by the whole process, so it goes back before any check can
    // leave the test early. The request finishes after that, which works because its address is
    // already absolute.
    fs::current_path(before);
    ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), "bytes of with space");
}

} // namespace
