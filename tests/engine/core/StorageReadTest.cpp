#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Storage.h"
#include "support/TempDir.h"

namespace {

// Files are read in one allocation of their size; what has no size (a pipe) is read as it
// comes. Either way the bytes are the file's, whole.
TEST(StorageRead, ReadsEveryByteOfFilesOfAnySizeAndOfAPipe) {
    TempDir dir;
    std::string big(3 * 65536 + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 % 251);
    for (const std::string& text : {std::string(), std::string("a"), std::string("zero\0inside", 11), big}) {
        const auto file = dir.Write("f.bin", text);
        auto read = eng::Storage::ReadFile(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, text);
        auto bytes = eng::Storage::ReadBytes(file);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    }
    EXPECT_FALSE(eng::Storage::ReadFile(dir.path() / "missing"));
    EXPECT_FALSE(eng::Storage::ReadBytes(dir.path() / "missing"));

    const auto fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << big; });
    auto piped = eng::Storage::ReadFile(fifo);
    writer.join();
    ASSERT_TRUE(piped);
    EXPECT_EQ(*piped, big);
}

} // namespace
