// Named mutexes: ownership in one process, and existence across processes.
#include "child_process.h"
#include "support/temp_folder.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Checks two separate things about mutexes: which thread owns one, and whether its name exists.
// The fixture gives each test a fresh runtime folder and a name of its own, and LockFile gives the
// path whose presence shows the name on disk. Where a child process takes part, it creates the
// mutex, signals and waits, so the parent looks at a known state before letting it go or killing
// it. The tests without the fixture cover the fallback folder, unnamed mutexes and refused names.
class KernelNamedMutex : public ::testing::Test {
protected:
    KernelNamedMutex() { setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1); }
    std::filesystem::path LockFile() const { return m_folder.Path() / ("vellumora-mutex-" + m_name); }
    TempFolder m_folder;
    // Built with the fixture, before a test starts its child, so parent and child use the same
    // name. The test's name and the process id keep it apart from other tests and parallel runs.
    std::string m_name = std::string("VellumoraClass6R-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                         std::to_string(getpid());
};

TEST_F(KernelNamedMutex, SecondCreatorInTheProcessGetsTheSameObject)
{
    const HANDLE first = CreateMutexA(nullptr, TRUE, m_name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(std::filesystem::exists(LockFile()));

    const HANDLE second = CreateMutexA(nullptr, TRUE, m_name.c_str());
    ASSERT_NE(second, nullptr);
    // Each creation gives a handle of its own, although both lead to one mutex.
    EXPECT_NE(second, first);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    // Another thread does not own it; this one owns it once (the second request was ignored).
    BOOL releasedByOther = TRUE;
    // The last error belongs to a thread, so it has to be copied inside the thread that made the
    // failing call.
    DWORD otherError = 0;
    std::thread([&] {
        releasedByOther = ReleaseMutex(second);
        otherError = GetLastError();
    }).join();
    EXPECT_FALSE(releasedByOther);
    EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_NOT_OWNER));
    // Ownership belongs to the thread and not to a handle: what was gained through first is
    // released through second. That was the only hold, so the next release fails.
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

    EXPECT_TRUE(CloseHandle(first));
    // One handle is still open, so the lock file stays; only closing the last one removes it.
    EXPECT_TRUE(std::filesystem::exists(LockFile()));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
    const HANDLE fresh = CreateMutexA(nullptr, FALSE, m_name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(CloseHandle(fresh));
}

TEST_F(KernelNamedMutex, ExistsForOtherProcessesUntilItsHolderEnds)
{
    ChildProcess child([&](ChildProcess &self) {
        const HANDLE mutex = CreateMutexA(nullptr, TRUE, m_name.c_str());
        // The release succeeds only if the child was given ownership. It also leaves the mutex
        // free, so the parent's failure to own it later can't be put down to the child still
        // holding it.
        if (mutex == nullptr || GetLastError() != ERROR_SUCCESS || !ReleaseMutex(mutex))
            return 1;
        self.Tell('m');
        self.Await();
        return CloseHandle(mutex) ? 0 : 2;
    });
    ASSERT_EQ(child.Await(), 'm');

    const HANDLE second = CreateMutexA(nullptr, TRUE, m_name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(ReleaseMutex(second)); // initial ownership is not granted to a second holder
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    CloseHandle(second);

    child.Tell('q');
    EXPECT_EQ(child.Join(), 0);
    // The child has closed its handle and ended, so this creates the name anew rather than joining
    // it.
    const HANDLE fresh = CreateMutexA(nullptr, TRUE, m_name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(fresh);
}

TEST_F(KernelNamedMutex, GoesWithAKilledProcess)
{
    ChildProcess child([&](ChildProcess &self) {
        // The handle is not kept, but it stays open until the process ends, and that is what holds
        // the name.
        CreateMutexA(nullptr, TRUE, m_name.c_str());
        self.Tell('m');
        self.Await();
        return 0;
    });
    ASSERT_EQ(child.Await(), 'm');
    CloseHandle(CreateMutexA(nullptr, TRUE, m_name.c_str()));
    // The error comes from CreateMutexA, so the successful CloseHandle around it has to leave the
    // last error as it was.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    child.Kill();
    child.Join();
    // The killed process left its lock file behind; nobody holds it any more.
    EXPECT_TRUE(std::filesystem::exists(LockFile()));
    // The leftover file alone must not count as an existing mutex: the name is new again, and the
    // release below shows that ownership was granted too.
    const HANDLE fresh = CreateMutexA(nullptr, TRUE, m_name.c_str());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(ReleaseMutex(fresh));
    CloseHandle(fresh);
}

TEST(KernelMutex, LockFilesGoToTheUsersTemporaryFolderWithoutARuntimeFolder)
{
    // With both variables gone, the folder is the one under /tmp named after the user id, for
    // example /tmp/vellumora-1000.
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
    const std::string name = "vellumora-test-fallback-" + std::to_string(getpid());
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    const std::filesystem::path folder = "/tmp/vellumora-" + std::to_string(getuid());
    EXPECT_TRUE(std::filesystem::exists(folder / ("vellumora-mutex-" + name)));
    // The mask keeps the nine read, write and execute bits, which must be exactly 0700: everything
    // for the owner and nothing for anyone else.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    CloseHandle(mutex);
    EXPECT_FALSE(std::filesystem::exists(folder / ("vellumora-mutex-" + name)));
}

TEST(KernelMutex, UnnamedMutexAndBadNames)
{
    const HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    CloseHandle(mutex);
    // After closing, the error changes from ERROR_NOT_OWNER to ERROR_INVALID_HANDLE: the handle is
    // looked up before ownership matters.
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // The name holds a single backslash, which is refused as a path that doesn't exist rather than
    // used as part of a file name.
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "inner\\name"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

} // namespace
