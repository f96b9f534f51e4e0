// CFileManager: mapped and plain reads, seeking, closing, writing and the folder helpers.
#include "storage/file_manager.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

// Each byte holds its own position, so the contents of a read show where in the file it came from.
std::string Bytes(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// Each case runs in a fresh home folder holding a 100-byte file and an empty one.
class FileManagerTest : public ::testing::TestWithParam<bool> {
protected:
    FileManagerTest()
    {
        m_folder.WriteFile("data6/hundred.dat", Bytes(100));
        m_folder.WriteFile("data6/empty.dat", "");
        // The home folder is recorded again for every case, because each has a new temporary
        // folder and Open puts the recorded folder in front of the name. m_folder is a member, so
        // it already exists and is the current folder when this body runs.
        CFileManager::RecordHomeFolder();
    }
    TempFolder m_folder;
};

TEST_P(FileManagerTest, ReadsUpToTheEndOfTheFile)
{
    const bool mapped = GetParam();
    CFileManager file(mapped);
    ASSERT_TRUE(file.Open("\\data6\\hundred.dat"));
    EXPECT_EQ(file.GetSize(), 100);

    char buffer[100] = {};
    std::uint32_t count = 0;
    ASSERT_TRUE(file.Read(buffer, 5, &count));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(buffer, 5), Bytes(5));

    // Origin 2 counts backwards from the end: an offset of 10 in 100 bytes gives position 90,
    // leaving ten bytes for the next read.
    ASSERT_TRUE(file.Seek(10, 2));
    // Cleared so that the error code checked below can only come from the read that follows.
    SetLastError(ERROR_SUCCESS);
    const bool pastTheEnd = file.Read(buffer, 100, &count);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(std::string(buffer, 10), Bytes(100).substr(90));
    EXPECT_EQ(file.GetPosition(), 100);
    // A mapped read reports the shortfall; a plain read succeeds with fewer bytes.
    EXPECT_EQ(pastTheEnd, !mapped);
    if (mapped) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }

    // The 99 shows that a failed read sets the count to zero itself. With no bytes left both modes
    // fail, unlike the partial read above, which succeeds in plain mode.
    count = 99;
    EXPECT_FALSE(file.Read(buffer, 1, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(file.Close());
}

TEST_P(FileManagerTest, EmptyMissingAndFolderFiles)
{
    CFileManager file(GetParam());
    // The system cannot map a file of zero length, yet Open has to succeed in mapped mode too and
    // give a size of 0.
    ASSERT_TRUE(file.Open("\\data6\\empty.dat"));
    EXPECT_EQ(file.GetSize(), 0);
    char byte = 0;
    std::uint32_t count = 99;
    EXPECT_FALSE(file.Read(&byte, 1, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(file.Close());

    EXPECT_FALSE(file.Open("\\data6\\missing.dat"));
    // A folder is refused just like a missing file.
    EXPECT_FALSE(file.Open("\\data6"));
    // A failed open leaves nothing behind, so a real open still works.
    EXPECT_TRUE(file.Open("\\data6\\hundred.dat"));
    EXPECT_EQ(file.GetSize(), 100);
    EXPECT_TRUE(file.Close());
}

INSTANTIATE_TEST_SUITE_P(MappedAndPlain, FileManagerTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Mapped" : "Plain"; });

struct SeekCase {
    std::int32_t offset;
    int origin;
    bool result;
    std::int32_t position; // starting from 50 in a 100-byte file
};

void PrintTo(const SeekCase &c, std::ostream *out)
{
    *out << "Seek(" << c.offset << ", " << c.origin << ")";
}

class FileManagerSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(FileManagerSeek, ClampsToTheFile)
{
    const auto &c = GetParam();
    TempFolder folder;
    folder.WriteFile("f.dat", Bytes(100));
    CFileManager::RecordHomeFolder();
    CFileManager file;
    ASSERT_TRUE(file.Open("\\f.dat"));
    // Starting in the middle leaves room to move both ways and makes an unchanged position
    // recognisable.
    ASSERT_TRUE(file.Seek(50, 0));
    EXPECT_EQ(file.Seek(c.offset, c.origin), c.result);
    EXPECT_EQ(file.GetPosition(), c.position);
    file.Close();
}

// Origin 0 counts from the start, 1 from the current position and 2 backwards from the end, so {5,
// 2} gives 100 − 5 = 95. A target outside 0 to 100 returns false but still moves to the nearer
// end: {-60, 1} aims at −10 and lands on 0. An unknown origin leaves the position at 50. The
// INT_MAX and INT_MIN cases would overflow 32-bit sums such as 50 + INT_MAX, and must clamp all
// the same.
INSTANTIATE_TEST_SUITE_P(Table, FileManagerSeek,
                         ::testing::Values(SeekCase{5, 2, true, 95}, SeekCase{0, 2, true, 100},
                                           SeekCase{-5, 2, false, 100}, SeekCase{-1, 0, false, 0},
                                           SeekCase{101, 0, false, 100}, SeekCase{10, 1, true, 60},
                                           SeekCase{-60, 1, false, 0}, SeekCase{3, 3, false, 50},
                                           SeekCase{-1, -1, false, 50}, SeekCase{INT_MAX, 1, false, 100},
                                           SeekCase{INT_MIN, 2, false, 100}, SeekCase{INT_MIN, 1, false, 0}));

TEST(FileManager, CloseSucceedsOnAnEmptyObjectAndTwice)
{
    TempFolder folder;
    folder.WriteFile("f.dat", "abc");
    CFileManager::RecordHomeFolder();
    CFileManager file;
    EXPECT_TRUE(file.Close());
    ASSERT_TRUE(file.Open("\\f.dat"));
    EXPECT_TRUE(file.Close());
    // Close also leaves the last error at ERROR_SUCCESS, so this must be read before another call
    // can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(file.Close());
    // A closed object reports zero for size and position instead of keeping the values of its last
    // file.
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.GetPosition(), 0);
}

TEST(FileManager, CreateReplacesAndWriteFollowsThePosition)
{
    TempFolder folder;
    folder.WriteFile("out.bin", "previous contents");
    CFileManager::RecordHomeFolder();
    CFileManager file;
    std::uint32_t count = 99;
    EXPECT_FALSE(file.Write("x", 1, &count)); // nothing open
    EXPECT_EQ(count, 0u);

    // Create empties the existing file: its 17 old bytes are gone, so after "abc" the size is 3.
    ASSERT_TRUE(file.Create("\\out.bin"));
    ASSERT_TRUE(file.Write("abc", 3, &count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_EQ(file.GetSize(), 3);
    ASSERT_TRUE(file.Seek(1, 0));
    // Writing inside the file overwrites without inserting: "b" at position 1 becomes "X" and the
    // size stays 3. The count argument may be left out.
    ASSERT_TRUE(file.Write("X", 1));
    EXPECT_EQ(file.GetSize(), 3);
    // Open does not close the current file to make room; it fails, and the file being written
    // stays usable until Close.
    EXPECT_FALSE(file.Open("\\out.bin")); // still holding the written file
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(folder.ReadFile("out.bin"), "aXc");
}

struct FolderCase {
    const char *label;
    const char *existing; // "folder", "file" or "" for nothing
    bool folderAfter;
};

void PrintTo(const FolderCase &c, std::ostream *out)
{
    *out << c.label;
}

class CheckForAndCreateDirectory : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CheckForAndCreateDirectory, MakesTheFolderOnlyWhenMissingAndAlwaysLogs)
{
    const auto &c = GetParam();
    TempFolder folder;
    if (std::string(c.existing) == "folder")
        std::filesystem::create_directory("save6");
    if (std::string(c.existing) == "file")
        folder.WriteFile("save6", "plain");

    // The name has no leading backslash and is taken relative to the current folder, so no home
    // folder is recorded in this test.
    CFileManager().CheckForAndCreateDirectory("save6");
    EXPECT_EQ(std::filesystem::is_directory("save6"), c.folderAfter) << c.label;
    EXPECT_EQ(CFileManager::DirectoryExists("save6"), c.folderAfter) << c.label;
    // The file in the way must survive with its contents, and the call reports nothing beyond the
    // usual log entry.
    if (std::string(c.existing) == "file") {
        EXPECT_EQ(folder.ReadFile("save6"), "plain");
    }
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{"CFileManager::CheckForAndCreateDirectory save6"}) << c.label;
}

// The test names come from the existing field, because the last label contains spaces; an empty
// value becomes "none", since GoogleTest does not accept an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, CheckForAndCreateDirectory,
                         ::testing::Values(FolderCase{"missing", "", true}, FolderCase{"present", "folder", true},
                                           FolderCase{"plain file in the way", "file", false}),
                         [](const auto &info) { return std::string(info.param.existing).empty() ? std::string("none")
                                                                                                : std::string(info.param.existing); });

TEST(FileManager, MakeDirectoryReportsTheSystemResult)
{
    TempFolder folder;
    EXPECT_TRUE(CFileManager::MakeDirectory("made"));
    // Making a folder that already exists counts as a failure here, unlike in
    // CheckForAndCreateDirectory, which accepts it.
    EXPECT_FALSE(CFileManager::MakeDirectory("made"));
    // Only the last level is made, so a missing parent makes the call fail and is not created
    // along the way.
    EXPECT_FALSE(CFileManager::MakeDirectory("missing\\inner"));
    EXPECT_FALSE(CFileManager::DirectoryExists("missing"));
}

} // namespace
