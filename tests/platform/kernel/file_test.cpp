// Files, attributes, folders and the current folder of the kernel area.
#include "support/temp_folder.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

// The default share mode lets further readers in but no writer, as long as the handle is open.
HANDLE Open(const char *name, DWORD access, DWORD disposition, DWORD share = FILE_SHARE_READ)
{
    return CreateFileA(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// One call to Open and everything it must leave behind: the handle, the error code and the content
// of file.txt.
struct OpenCase {
    const char *label;
    const char *name;
    DWORD access;
    DWORD disposition;
    bool opens;
    // kUntouched here means that the code is not checked.
    DWORD error;
    const char *contentAfter; // of "file.txt", which starts as "old"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OpenCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const OpenCase &c, std::ostream *out)
{
    *out << c.label;
}

// The error a case leaves unchecked: the call may keep the previous code.
constexpr DWORD kUntouched = 12345;

class KernelCreateFile : public ::testing::TestWithParam<OpenCase> {};

// Every case starts from the same new folder: a writable file, a read-only one and a subfolder.
// The bare names work because TempFolder makes its folder the current one.
TEST_P(KernelCreateFile, OpensOrFailsAsDocumented)
{
    const auto &c = GetParam();
    TempFolder folder;
    folder.WriteFile("file.txt", "old");
    folder.WriteFile("readonly.txt", "r");
    std::filesystem::permissions("readonly.txt", std::filesystem::perms::owner_read);
    std::filesystem::create_directory("folder");

    SetLastError(kUntouched);
    const HANDLE handle = Open(c.name, c.access, c.disposition);
    // Read straight after the call, before CloseHandle or a check can replace the code.
    const DWORD error = GetLastError();
    if (c.opens) {
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << c.label;
        EXPECT_TRUE(CloseHandle(handle));
    } else {
        EXPECT_EQ(handle, INVALID_HANDLE_VALUE) << c.label;
    }
    if (c.error != kUntouched) {
        EXPECT_EQ(error, c.error) << c.label;
    }
    // Checked after failures too: a refused call must not have emptied the file on its way to the
    // error.
    EXPECT_EQ(folder.ReadFile("file.txt"), c.contentAfter) << c.label;
}

constexpr DWORD kRead = GENERIC_READ;
constexpr DWORD kWrite = GENERIC_WRITE;
constexpr DWORD kBoth = GENERIC_READ | GENERIC_WRITE;

// A successful call can set a code as well: CREATE_ALWAYS and OPEN_ALWAYS give
// ERROR_ALREADY_EXISTS when the file was there and ERROR_SUCCESS when they made it. Missing
// folders, files used as folders and the empty name all give ERROR_PATH_NOT_FOUND; only a missing
// last part gives ERROR_FILE_NOT_FOUND.
INSTANTIATE_TEST_SUITE_P(
    Kernel, KernelCreateFile,
    ::testing::Values(
        OpenCase{"missing file", "missing.txt", kRead, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, "old"},
        OpenCase{"missing folder on the way", "nowhere\\file.txt", kRead, OPEN_EXISTING, false,
                 ERROR_PATH_NOT_FOUND, "old"},
        OpenCase{"create in a missing folder", "nowhere\\new.txt", kWrite, CREATE_ALWAYS, false,
                 ERROR_PATH_NOT_FOUND, "old"},
        OpenCase{"a file in the way", "file.txt\\inner.txt", kRead, OPEN_EXISTING, false,
                 ERROR_PATH_NOT_FOUND, "old"},
        OpenCase{"a folder", "folder", kRead, OPEN_EXISTING, false, ERROR_ACCESS_DENIED, "old"},
        OpenCase{"a folder for writing", "folder", kWrite, CREATE_ALWAYS, false, ERROR_ACCESS_DENIED, "old"},
        OpenCase{"empty name", "", kRead, OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, "old"},
        OpenCase{"existing file", "file.txt", kRead, OPEN_EXISTING, true, kUntouched, "old"},
        OpenCase{"backslashes", ".\\file.txt", kRead, OPEN_EXISTING, true, kUntouched, "old"},
        OpenCase{"create new over a file", "file.txt", kWrite, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        OpenCase{"create always over a file", "file.txt", kWrite, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        OpenCase{"create always, read only", "file.txt", kRead, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        OpenCase{"create always, new", "new.txt", kWrite, CREATE_ALWAYS, true, ERROR_SUCCESS, "old"},
        OpenCase{"open always over a file", "file.txt", kBoth, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        OpenCase{"open always, new", "new.txt", kBoth, OPEN_ALWAYS, true, ERROR_SUCCESS, "old"},
        OpenCase{"truncate existing", "file.txt", kWrite, TRUNCATE_EXISTING, true, kUntouched, ""},
        OpenCase{"truncate without write access", "file.txt", kRead, TRUNCATE_EXISTING, false,
                 ERROR_INVALID_PARAMETER, "old"},
        OpenCase{"bad disposition", "file.txt", kRead, 9, false, ERROR_INVALID_PARAMETER, "old"},
        OpenCase{"read-only file for writing", "readonly.txt", kWrite, OPEN_EXISTING, false,
                 ERROR_ACCESS_DENIED, "old"},
        OpenCase{"read-only file replaced", "readonly.txt", kWrite, CREATE_ALWAYS, false, ERROR_ACCESS_DENIED,
                 "old"},
        OpenCase{"read-only file for reading", "readonly.txt", kRead, OPEN_EXISTING, true, kUntouched, "old"}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so "create always, new"
        // becomes "create_always__new". Labels must still differ from each other after this.
        std::string name = info.param.label;
        for (auto &character : name)
            if (!std::isalnum(static_cast<unsigned char>(character)))
                character = '_';
        return name;
    });

// Two opens fit together only if each one's access is allowed by the other's share mode, so the
// check runs in both directions.
TEST(KernelFileSharing, IsCheckedBetweenOpenHandles)
{
    TempFolder folder;
    folder.WriteFile("file.txt", "data");
    const HANDLE reader = Open("file.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    // The writer would share reading, but the open reader does not share writing.
    EXPECT_EQ(Open("file.txt", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The second reader must also share reading with the first.
    EXPECT_EQ(Open("file.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_WRITE), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const HANDLE second = Open("file.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);

    CloseHandle(second);
    CloseHandle(reader);
    // The same request that failed above succeeds now, since a share mode lasts only as long as
    // its handle.
    const HANDLE writer = Open("file.txt", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
}

// Uses one file of 11 bytes throughout, and each expected position follows from the calls before
// it, so a call added in between shifts the later numbers.
TEST(KernelFileIo, WritesReadsAndMovesThePointer)
{
    TempFolder folder;
    std::filesystem::create_directory("sub");
    const HANDLE out = Open("sub\\file.bin", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    // The counts start at 99, so a 0 or 11 must have come from the call.
    DWORD written = 99;
    ASSERT_TRUE(WriteFile(out, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    DWORD read = 99;
    char buffer[16] = {};
    EXPECT_FALSE(ReadFile(out, buffer, 4, &read, nullptr)); // written, not read
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read, 0u);
    // A positioned write leaves the pointer after the bytes it wrote.
    OVERLAPPED start{};
    // The zeroed OVERLAPPED means offset 0, so "H" replaces the first letter and the pointer goes
    // from 11 back to 1.
    ASSERT_TRUE(WriteFile(out, "H", 1, &written, &start));
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(SetFilePointer(out, 0, nullptr, FILE_CURRENT), 1u);
    CloseHandle(out);
    EXPECT_EQ(folder.ReadFile("sub/file.bin"), "Hello world");

    const HANDLE in = Open("sub\\file.bin", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    // Starts at 7 to show that the call really stores the high half of the size, which is 0 here.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(in, &high), 11u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(SetFilePointer(in, 6, nullptr, FILE_BEGIN), 6u);
    // From position 6 only 5 of the 11 bytes are left, so 10 requested bytes give 5.
    ASSERT_TRUE(ReadFile(in, buffer, 10, &read, nullptr)); // runs past the end: fewer bytes
    EXPECT_EQ(std::string(buffer, read), "world");
    ASSERT_TRUE(ReadFile(in, buffer, 10, &read, nullptr)); // at the end: success, nothing
    EXPECT_EQ(read, 0u);

    // The pointer moves from the end, 11 - 5 = 6, and then from itself, 6 - 2 = 4. Another -5
    // would give -1, which is refused.
    EXPECT_EQ(SetFilePointer(in, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(in, -2, nullptr, FILE_CURRENT), 4u);
    EXPECT_EQ(SetFilePointer(in, -5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(in, 0, nullptr, FILE_CURRENT), 4u); // unchanged by the failure
    // The high half makes the target 4294967296 + 5, far past the end of the file, which is
    // allowed. The low half is returned and the high half comes back in distanceHigh.
    LONG distanceHigh = 1;
    EXPECT_EQ(SetFilePointer(in, 5, &distanceHigh, FILE_BEGIN), 5u);
    EXPECT_EQ(distanceHigh, 1);
    // 3 is none of the three starting points.
    EXPECT_EQ(SetFilePointer(in, 0, nullptr, 3), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // A positioned read leaves the pointer after the bytes it read.
    OVERLAPPED at{};
    // Offset 2 of "Hello world" with 3 bytes gives "llo" and leaves the pointer at 5, wherever it
    // stood before.
    at.Offset = 2;
    ASSERT_TRUE(ReadFile(in, buffer, 3, &read, &at));
    EXPECT_EQ(std::string(buffer, read), "llo");
    EXPECT_EQ(SetFilePointer(in, 0, nullptr, FILE_CURRENT), 5u);
    written = 99;
    EXPECT_FALSE(WriteFile(in, "x", 1, &written, nullptr)); // read, not written
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(written, 0u);

    ASSERT_TRUE(CloseHandle(in));
    // From here on the handle is closed, and each use of it must fail with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(CloseHandle(in));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(in, buffer, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(in, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(KernelFolders, AttributesAndCreation)
{
    TempFolder folder;
    folder.WriteFile("file.txt", "x");
    folder.WriteFile("readonly.txt", "x");
    std::filesystem::permissions("readonly.txt", std::filesystem::perms::owner_read);

    EXPECT_EQ(GetFileAttributesA("."), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // NORMAL is reported only when no other attribute applies, so it does not appear together with
    // READONLY below.
    EXPECT_EQ(GetFileAttributesA("file.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA("readonly.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA("missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The code tells which part is missing: the last one gives ERROR_FILE_NOT_FOUND, a folder on
    // the way to it ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetFileAttributesA("missing\\inner"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    EXPECT_TRUE(CreateDirectoryA("made", nullptr));
    EXPECT_EQ(GetFileAttributesA("made"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(CreateDirectoryA("made\\inner", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory("made/inner"));
    EXPECT_FALSE(CreateDirectoryA("made", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // A plain file takes the name just as a folder does, with the same code.
    EXPECT_FALSE(CreateDirectoryA("file.txt", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last folder of a path is created, so its parent must exist.
    EXPECT_FALSE(CreateDirectoryA("missing\\inner", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The result counts the terminator only when the buffer is too small: for a path of 6 characters,
// 7 means "give me 7 bytes" and 6 means success.
TEST(KernelFolders, CurrentDirectoryReportsTheSizeItNeeds)
{
    TempFolder folder;
    const std::string expected = std::filesystem::current_path().string();
    const auto length = static_cast<DWORD>(expected.size());

    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
    // The filler shows that a call without enough room writes nothing at all, not even a shortened
    // path.
    std::string buffer(length + 1, '#');
    EXPECT_EQ(GetCurrentDirectoryA(length, buffer.data()), length + 1); // no room for the terminator
    EXPECT_EQ(buffer, std::string(length + 1, '#'));
    EXPECT_EQ(GetCurrentDirectoryA(length + 1, buffer.data()), length);
    EXPECT_EQ(buffer.c_str(), expected);
}

TEST(KernelLastError, BelongsToEachThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    DWORD seenByOther = 0;
    // The new thread must see ERROR_SUCCESS, not the code set above, and the code it sets must not
    // show up in this thread.
    std::thread other([&] {
        seenByOther = GetLastError();
        SetLastError(ERROR_FILE_NOT_FOUND);
    });
    // Joining first makes it certain that seenByOther has been written before it is read.
    other.join();
    EXPECT_EQ(seenByOther, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

} // namespace

namespace {

// Renaming and deleting by name: what is replaced, what is refused and with which code.
TEST(KernelFileNames, MoveAndDeleteReplaceOnlyWhatTheyMay)
{
    TempFolder folder;
    folder.WriteFile("a.txt", "a");
    folder.WriteFile("b.txt", "b");
    folder.WriteFile("readonly.txt", "r");
    std::filesystem::permissions("readonly.txt", std::filesystem::perms::owner_read);
    std::filesystem::create_directory("folder");
    std::filesystem::create_symlink("b.txt", "link.txt");

    // Without the replace flag an existing target stops the move; with it, a read-only file or a
    // folder still does.
    EXPECT_FALSE(MoveFileExA("a.txt", "b.txt", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(MoveFileExA("a.txt", "readonly.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(MoveFileExA("a.txt", "folder", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(MoveFileExA("missing.txt", "c.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The refused replacement must have left the target's content alone.
    EXPECT_EQ(folder.ReadFile("readonly.txt"), "r");

    EXPECT_TRUE(MoveFileExA("a.txt", "b.txt", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(folder.ReadFile("b.txt"), "a");
    EXPECT_FALSE(std::filesystem::exists("a.txt"));

    // A link is deleted itself, never what it names.
    EXPECT_TRUE(DeleteFileA("link.txt"));
    // The link pointed at b.txt, which must still be there with the content moved into it.
    EXPECT_EQ(folder.ReadFile("b.txt"), "a");
    // Read-only files, folders and missing names are refused, the first two with the same code.
    EXPECT_FALSE(DeleteFileA("readonly.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA("folder"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA("missing.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A FIFO without a writer opens at once, as a pipe; a device is a char file. Writing
// needs write access for the flush and for cutting the file.
TEST(KernelFileTypes, SpecialFilesOpenWithoutWaitingAndTellWhatTheyAre)
{
    TempFolder folder;
    folder.WriteFile("file.txt", "content");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    const struct {
        const char *name;
        DWORD type;
    } cases[] = {{"file.txt", FILE_TYPE_DISK}, {"fifo", FILE_TYPE_PIPE}, {"/dev/null", FILE_TYPE_CHAR}};
    for (const auto &c : cases) {
        // Opened for reading only, so the flush below is refused for the file, the pipe and the
        // device alike.
        const HANDLE handle = Open(c.name, GENERIC_READ, OPEN_EXISTING);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetFileType(handle), c.type) << c.name;
        EXPECT_FALSE(FlushFileBuffers(handle)) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.name;
        CloseHandle(handle);
    }

    const HANDLE writer = Open("file.txt", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // SetEndOfFile cuts at the current pointer, so the move to 3 has to come first: "content"
    // becomes "con".
    EXPECT_EQ(SetFilePointer(writer, 3, nullptr, FILE_BEGIN), 3u);
    EXPECT_TRUE(SetEndOfFile(writer));
    EXPECT_TRUE(FlushFileBuffers(writer));
    CloseHandle(writer);
    EXPECT_EQ(folder.ReadFile("file.txt"), "con");
}

} // namespace
