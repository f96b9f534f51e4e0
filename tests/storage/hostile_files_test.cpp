// Files that are not what they should be: things planted where a save puts its
// temporary file, FIFOs and devices where a file is read, and folders and files the
// user may not write.
#include "storage/binary_in_stream.h"
#include "storage/binary_out_stream.h"
#include "storage/file_manager.h"
#include "storage/message_exception.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kNewBytes("\x08\0\0\0VELLUMO6", 12);

std::string FullPath(const TempFolder &folder, const std::string &relativeName)
{
    return folder.Path().string() + relativeName;
}

// Writes the new bytes to the path; the message raised, or "" when all went well.
std::string Save(const std::string &path)
{
    try {
        CBinaryOutStream out(path);
        out.WriteString("VELLUMO6");
        out.Commit();
    } catch (const CMessageException &exception) {
        return exception.GetText();
    }
    return "";
}

struct PlantedCase {
    const char *label;
    std::function<void()> plant; // puts something at "page.sav.tmp"
};

void PrintTo(const PlantedCase &c, std::ostream *out)
{
    *out << c.label;
}

class PlantedTemporaryFile : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedTemporaryFile, NeitherRedirectsNorHangsTheSave)
{
    TempFolder folder;
    folder.WriteFile("page.sav", "previous page");
    folder.WriteFile("other.txt", "someone else's");
    GetParam().plant();

    EXPECT_EQ(Save(FullPath(folder, "\\page.sav")), "");
    EXPECT_FALSE(fs::is_symlink("page.sav"));
    EXPECT_TRUE(fs::is_regular_file("page.sav"));
    EXPECT_EQ(folder.ReadFile("page.sav"), kNewBytes);
    EXPECT_EQ(folder.ReadFile("other.txt"), "someone else's");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedTemporaryFile,
    ::testing::Values(PlantedCase{"stale_file", [] { std::ofstream("page.sav.tmp") << "half a page"; }},
                      PlantedCase{"link_to_a_file", [] { fs::create_symlink("other.txt", "page.sav.tmp"); }},
                      PlantedCase{"link_to_a_device", [] { fs::create_symlink("/dev/zero", "page.sav.tmp"); }},
                      PlantedCase{"dangling_link", [] { fs::create_symlink("nowhere.txt", "page.sav.tmp"); }},
                      PlantedCase{"fifo", [] { ASSERT_EQ(mkfifo("page.sav.tmp", 0600), 0); }},
                      // Cannot be removed: the page is written in place instead.
                      PlantedCase{"folder", [] { fs::create_directories("page.sav.tmp/inner"); }}),
    [](const auto &info) { return std::string(info.param.label); });

// A FIFO or a device where a file is read is refused at once (a FIFO without a writer
// would block an ordinary open for ever); a link to a regular file is followed.
TEST(SpecialFiles, AreRefusedWithoutWaiting)
{
    TempFolder folder;
    folder.WriteFile("real.dat", "data");
    ASSERT_EQ(mkfifo("fifo.dat", 0600), 0);
    fs::create_symlink("/dev/zero", "zero.dat");
    fs::create_symlink("real.dat", "link.dat");

    for (const char *name : {"\\fifo.dat", "\\zero.dat"}) {
        CFileManager file(true);
        EXPECT_FALSE(file.Open(name)) << name;
        EXPECT_TRUE(file.Close());
        bool refused = false;
        try {
            CBinaryInStream in(FullPath(folder, name));
        } catch (const CMessageException &exception) {
            refused = std::string(exception.GetText()) == "couldn't open file";
        }
        EXPECT_TRUE(refused) << name;
    }
    CFileManager file(true);
    CFileManager::RecordHomeFolder();
    ASSERT_TRUE(file.Open("\\link.dat"));
    EXPECT_EQ(file.GetSize(), 4);
    EXPECT_TRUE(file.Close());
}

// Runs the check as an unprivileged user (root passes every permission check) in a
// child process; its result is the child's exit code.
int AsUnprivilegedUser(const std::function<bool()> &check)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UnwritableFolders, AreSavedInPlaceAndUnwritableFilesAreNeverReplaced)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to own files another user may not write";
    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // A file the user may write in a folder the user may not write into.
    folder.WriteFile("writable.sav", "previous page that was longer");
    fs::permissions("writable.sav", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                        ~fs::perms::others_exec);
    // A folder the user may write into, holding a file only its owner may write.
    fs::create_directory("open");
    fs::permissions("open", fs::perms::all);
    folder.WriteFile("open/owned.sav", "kept");
    fs::permissions("open/owned.sav", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::others_read);
    const auto writable = FullPath(folder, "\\writable.sav");
    const auto owned = FullPath(folder, "\\open\\owned.sav");
    const auto nowhere = FullPath(folder, "\\new.sav");

    EXPECT_EQ(AsUnprivilegedUser([&] { return Save(writable).empty(); }), 0);
    EXPECT_EQ(folder.ReadFile("writable.sav"), kNewBytes);
    EXPECT_EQ(AsUnprivilegedUser([&] { return Save(owned) == "couldn't open file"; }), 0);
    EXPECT_EQ(folder.ReadFile("open/owned.sav"), "kept");
    EXPECT_FALSE(fs::exists("open/owned.sav.tmp"));
    EXPECT_EQ(AsUnprivilegedUser([&] { return Save(nowhere) == "couldn't open file"; }), 0);
    EXPECT_FALSE(fs::exists("new.sav"));
}

} // namespace
