/*
 * Exercises the small file helpers on real files in the temporary folder: creating folders,
 * writing, testing for and deleting files. The rule behind most tests is that a write either fully
 * replaces the old file or throws StorageError and leaves it as it was, with no extra file beside
 * it. Folders are never mistaken for files.
 */
#include "tests/game/data/DataFixture.h"

#include "engine/core/StorageError.h"
#include "game/data/IOUntility.h"

namespace {

class IOUntilityTest : public DataFixture {};

TEST_F(IOUntilityTest, CreateFolderMakesMissingParentsAndKeepsAnExistingOne) {
    const fs::path folder = saves / "a" / "b";

    IOUntility::CreateFolder(folder.string());
    WriteText(folder / "keep.txt", "kept");
    // The second call meets an existing folder with a file in it, and must neither fail nor empty
    // it.
    IOUntility::CreateFolder(folder.string());

    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ReadText(folder / "keep.txt"), "kept");
}

TEST_F(IOUntilityTest, CreateFileMakesItsFolderAndWritesExactlyTheContent) {
    const fs::path file = saves / "x" / "doc.xml";

    IOUntility::CreateFile(file.string(), "<a/>");
    EXPECT_EQ(ReadText(file), "<a/>");
    // The second write replaces the first content; appending would give both elements.
    IOUntility::CreateFile(file.string(), "<b></b>");

    EXPECT_EQ(ReadText(file), "<b></b>");
    EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"x"}));
    // SavedFiles does not look into subfolders, so the entries of x are counted directly. One
    // entry means that no temporary file stayed behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(saves / "x"), fs::directory_iterator()), 1);
}

// A bare file name has no folder to create, and is refused rather than written into the working
// directory.
TEST_F(IOUntilityTest, CreateFileWithoutAFolderPartFails) {
    EXPECT_THROW(IOUntility::CreateFile("doc.xml", "<a/>"), eng::StorageError);
    EXPECT_FALSE(fs::exists("doc.xml"));
}

TEST_F(IOUntilityTest, CreateFileFailureKeepsTheOldFile) {
    const fs::path file = saves / "doc.xml";
    WriteText(file, "<old/>");

    // Forces a failure through each of the two storage fault switches in turn. The old text must
    // survive both, and the folder must still hold one file.
    for (auto inject : {&eng::Storage::SetFaultBeforeRename, &eng::Storage::SetFaultOnWrite}) {
        inject(true);
        EXPECT_THROW(IOUntility::CreateFile(file.string(), "<new/>"), eng::StorageError);
        // Switched off before the next round, so that each fault is tried alone.
        inject(false);
        EXPECT_EQ(ReadText(file), "<old/>");
        EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"doc.xml"}));
    }
}

TEST_F(IOUntilityTest, FileExistsOnlyForFiles) {
    WriteText(saves / "doc.xml", "<a/>");

    EXPECT_TRUE(IOUntility::isFileExists((saves / "doc.xml").string()));
    // An existing folder answers false, as a missing path does.
    EXPECT_FALSE(IOUntility::isFileExists(saves.string()));
    EXPECT_FALSE(IOUntility::isFileExists((saves / "other.xml").string()));
}

TEST_F(IOUntilityTest, DeleteFileRemovesAFileAndIgnoresWhatIsMissing) {
    WriteText(saves / "doc.xml", "<a/>");
    // A folder with a file-like name, to show that the kind of entry decides and not its
    // extension.
    fs::create_directories(saves / "folder.xml");

    IOUntility::DeleteFile((saves / "doc.xml").string());
    // Deleting twice, or below a folder that does not exist, does nothing. Callers need no
    // existence check first.
    EXPECT_NO_THROW(IOUntility::DeleteFile((saves / "doc.xml").string()));
    EXPECT_NO_THROW(IOUntility::DeleteFile((root / "no" / "such" / "file.xml").string()));
    IOUntility::DeleteFile((saves / "folder.xml").string());

    EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"folder.xml"}));
    // These no-op deletions must not be logged as errors either.
    EXPECT_TRUE(errors.empty());
}

} // namespace
