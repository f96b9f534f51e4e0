// File mappings: read-only views of files, and named page-file-backed sections seen
// by two processes.
#include "child_process.h"
#include "support/temp_folder.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Exercises file mapping through the Win32 calls in three settings: views of an ordinary file, an
// unnamed section with two views, and named sections shared with a child process. A refused call
// is checked by its result and then by GetLastError, read before another call can replace it. The
// two-process tests run in lockstep: the child makes the section, sends one character and waits,
// so the parent looks while the child still holds it. The two sides then meet only through the
// section's name and memory.
HANDLE OpenForReading(const char *name, DWORD access = GENERIC_READ)
{
    return CreateFileA(name, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Named objects live in the runtime folder; each test gets its own.
class KernelNamedSection : public ::testing::Test {
protected:
    // Members are built before the constructor body, so m_folder has its path by now. Setting the
    // variable here puts it in place before a test body starts a child, so both processes look for
    // names in the same folder.
    KernelNamedSection() { setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1); }
    // The process id keeps parallel runs apart: "cell" in process 1234 gives
    // vellumora-test-cell1234. Call it before starting a child and share the string, because
    // getpid would give the child a different number.
    std::string Name(const char *what) const { return std::string("vellumora-test-") + what + std::to_string(getpid()); }
    TempFolder m_folder;
};

TEST(KernelFileMapping, ReadOnlyViewOfAFileOutlivesItsHandles)
{
    TempFolder folder;
    std::string bytes(100, '\0');
    // Multiplying by 7 gives 100 different byte values even after wrapping at 256 (i = 37 gives
    // 259, stored as 3), so a view that starts at the wrong offset can't compare equal.
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<char>(i * 7);
    folder.WriteFile("data.bin", bytes);

    const HANDLE file = OpenForReading("data.bin");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A maximum size of 0 takes the size of the file, here 100 bytes, and a view length of 0 below
    // reaches to the end of the section.
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const auto *view = static_cast<const char *>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // Both handles are closed before the view is read, because the view alone has to keep the
    // mapped bytes reachable.
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));

    // The explicit length matters: the first byte is 0, so reading the view as a C string would
    // give an empty one.
    EXPECT_EQ(std::string(view, 100), bytes);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

TEST(KernelFileMapping, RefusalsAsDocumented)
{
    TempFolder folder;
    folder.WriteFile("empty.bin", "");
    folder.WriteFile("data.bin", std::string(100, 'x'));

    const HANDLE empty = OpenForReading("empty.bin");
    // With size 0 the section would take the file's length, which is also 0, and a section can't
    // be empty.
    EXPECT_EQ(CreateFileMappingA(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
    CloseHandle(empty);

    const HANDLE file = OpenForReading("data.bin");
    // The handle was opened with GENERIC_READ only, and a section can't grant more access than its
    // file handle has.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // 200 bytes is more than the 100 in the file, and a read-only section can't grow the file to
    // fit.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 200, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(CreateFileMappingA(file, nullptr, 0x40, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // The section's own protection limits its views in turn: PAGE_READONLY rules out a writable
    // one.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The offset must be a multiple of the allocation granularity, not just of a 4096-byte page.
    // 4096 also lies past the 100-byte end, so the expected code shows that the alignment error is
    // the one reported.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 4096, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
    // One byte more than the section holds; the limit is the exact size of 100, not the size
    // rounded up to a page.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 101), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0), nullptr); // a file is not a section
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(mapping);
    CloseHandle(file);

    // Even a read-only section needs read access on the file, so a handle with write access alone
    // is refused.
    const HANDLE writeOnly = OpenForReading("data.bin", GENERIC_WRITE);
    EXPECT_EQ(CreateFileMappingA(writeOnly, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(writeOnly);

    // Without a file there is no length to fall back on, so a size of 0 is an invalid parameter
    // here.
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(KernelFileMapping, UnnamedSectionIsSharedByItsViews)
{
    const HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, nullptr);
    ASSERT_NE(section, nullptr);
    // A length of 0 and an explicit 16 both cover the whole section, so index 5 is the same byte
    // in both views.
    auto *first = static_cast<char *>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    const auto *second = static_cast<const char *>(MapViewOfFile(section, FILE_MAP_READ, 0, 0, 16));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second[5], 0); // page-file-backed memory starts zeroed
    first[5] = 'z';
    EXPECT_EQ(second[5], 'z');
    UnmapViewOfFile(first);
    UnmapViewOfFile(second);
    CloseHandle(section);
}

TEST_F(KernelNamedSection, NamedSectionIsSeenByTwoProcesses)
{
    const auto name = Name("cell");
    // The lambda's return value comes back through Join, and each failing step has its own number,
    // so a failed run tells which check broke.
    ChildProcess child([&](ChildProcess &self) {
        const HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, name.c_str());
        // A valid handle is not enough: creating a name that exists also succeeds, and only the
        // last error tells a new section from a joined one.
        if (section == nullptr || GetLastError() != ERROR_SUCCESS)
            return 1;
        // The other process changes this cell, so volatile makes each read go to memory. The order
        // of the accesses comes from the Tell and Await pairs.
        auto *cell = static_cast<volatile DWORD *>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (cell == nullptr || *cell != 0)
            return 2;
        *cell = 0x11223344;
        self.Tell('w');
        // Waiting here keeps the section open until the parent has opened it and stored its
        // answer.
        self.Await();
        return *cell == 0x55667788 ? 0 : 3;
    });
    ASSERT_EQ(child.Await(), 'w');

    const HANDLE opened = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    ASSERT_NE(opened, nullptr);
    auto *cell = static_cast<volatile DWORD *>(MapViewOfFile(opened, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell, 0x11223344u);
    *cell = 0x55667788;

    // Creating it again joins the existing section at its own size.
    const HANDLE again = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_NE(again, nullptr);
    // The second creation asked for 4096 bytes, but the section keeps the 8 it was made with, so a
    // view of 4096 is too long.
    EXPECT_EQ(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 4096), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // The new value is stored before this signal, so the child can't check the cell too early.
    child.Tell('r');
    EXPECT_EQ(child.Join(), 0);

    // This process still holds it; once every handle and view is gone it is gone too.
    EXPECT_EQ(*cell, 0x55667788u);
    UnmapViewOfFile(const_cast<DWORD *>(cell));
    CloseHandle(again);
    CloseHandle(opened);
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A named section has a file in the runtime folder, which has to go together with the last
    // holder.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / ("vellumora-section-" + name)));
}

TEST_F(KernelNamedSection, SectionOfAKilledProcessIsGoneAndStartsZeroedWhenMadeAgain)
{
    const auto name = Name("killed");
    ChildProcess child([&](ChildProcess &self) {
        const HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, name.c_str());
        auto *cell = static_cast<DWORD *>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        *cell = 42;
        self.Tell('w');
        self.Await();
        return 0;
    });
    ASSERT_EQ(child.Await(), 'w');
    // The child is still in Await and never gets an answer, so it ends without reaching its return
    // or closing anything. Join then makes sure it has ended before the name is looked up.
    child.Kill();
    child.Join();

    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    const HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, name.c_str());
    // ERROR_SUCCESS rather than ERROR_ALREADY_EXISTS proves that this is a new section, and the
    // zero read below proves that the 42 did not survive.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    const auto *cell = static_cast<const DWORD *>(MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell, 0u);
    UnmapViewOfFile(cell);
    CloseHandle(section);
}

TEST_F(KernelNamedSection, ANameHoldsOneKindOfObject)
{
    const auto name = Name("shared");
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    // Mutexes and sections share one set of names. Both calls report ERROR_INVALID_HANDLE, which
    // tells a name taken by another kind of object from one that doesn't exist.
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(mutex);
}

} // namespace
