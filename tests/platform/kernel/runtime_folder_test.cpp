// The folder of named objects: used only when it is the user's own and private, and
// nothing planted in it is followed.
#include "support/temp_folder.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A user id nobody on the test machine has.
constexpr uid_t kStranger = 54321;

// The process id keeps parallel runs apart: "cell" in process 1234 gives vellumora-test-cell-1234.
std::string UniqueName(const char *what)
{
    return std::string("vellumora-test-") + what + "-" + std::to_string(getpid());
}

// Objects made with a folder as XDG_RUNTIME_DIR and another as TMPDIR, both restored after.
class KernelRuntimeFolder : public ::testing::Test {
protected:
    KernelRuntimeFolder()
    {
        setenv("XDG_RUNTIME_DIR", m_session.c_str(), 1);
        setenv("TMPDIR", m_temporary.c_str(), 1);
        fs::create_directory(m_session);
        // A new folder's mode depends on the umask, so it is set to 0700 explicitly. Each test
        // thus starts with an acceptable session folder and spoils it as needed.
        chmod(m_session.c_str(), 0700);
        fs::create_directory(m_temporary);
    }
    // This body runs before the members are destroyed, so neither variable still points into
    // m_folder when that goes.
    ~KernelRuntimeFolder() override
    {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
    }
    fs::path Fallback() const { return m_temporary / ("vellumora-" + std::to_string(getuid())); }

    // Must stay declared before the two paths, which are built from it in declaration order.
    TempFolder m_folder;
    fs::path m_session = m_folder.Path() / "session";
    fs::path m_temporary = m_folder.Path() / "temporary";
};

TEST_F(KernelRuntimeFolder, ASessionFolderOthersMayWriteOrOwnGivesWayToAPrivateOne)
{
    // Giving a folder to another user with chown needs root, so other users skip the test instead
    // of failing it.
    if (getuid() != 0)
        GTEST_SKIP() << "making a folder of another user needs root";
    struct Case {
        const char *what;
        mode_t mode;
        uid_t owner;
    };
    // The first two cases have the right owner but let others write; the last has the right mode
    // but the wrong owner. Either fault alone has to rule the folder out.
    for (const Case &c : {Case{"writable by the group", 0770, getuid()}, Case{"writable by all", 01777, getuid()},
                          Case{"another user's", 0700, kStranger}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(chmod(m_session.c_str(), c.mode), 0);
        // A group of -1 leaves the group unchanged.
        ASSERT_EQ(chown(m_session.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        const std::string name = UniqueName("session");
        const HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
        ASSERT_NE(mutex, nullptr);
        // The mutex is still made, but its file has to be in the fallback folder and not in the
        // rejected one.
        EXPECT_FALSE(fs::exists(m_session / ("vellumora-mutex-" + name)));
        EXPECT_TRUE(fs::exists(Fallback() / ("vellumora-mutex-" + name)));
        EXPECT_EQ(fs::status(Fallback()).permissions() & fs::perms::all, fs::perms::owner_all);
        CloseHandle(mutex);
    }
}

TEST_F(KernelRuntimeFolder, WithoutAPrivateFolderNamedObjectsAreRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "making a folder of another user needs root";
    // Leaves the folder under TMPDIR as the only candidate, so once that is refused there is
    // nowhere left to go.
    unsetenv("XDG_RUNTIME_DIR");
    // Another local user made the fallback folder first.
    fs::create_directory(Fallback());
    ASSERT_EQ(chown(Fallback().c_str(), kStranger, static_cast<gid_t>(-1)), 0);
    SetLastError(0);
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, UniqueName("refused").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Clears the ERROR_ACCESS_DENIED of the mutex call, which would otherwise satisfy the check on
    // the section as well.
    SetLastError(0);
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, UniqueName("cell").c_str()),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A link there to a folder of the user's own is no private folder either.
    fs::remove(Fallback());
    fs::create_directory(m_folder.Path() / "elsewhere");
    // The target has the right owner, so only the link itself can be the reason to refuse. The
    // empty target afterwards shows that nothing was created through it.
    fs::create_directory_symlink(m_folder.Path() / "elsewhere", Fallback());
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, UniqueName("linked").c_str()), nullptr);
    EXPECT_TRUE(fs::is_empty(m_folder.Path() / "elsewhere"));
}

TEST_F(KernelRuntimeFolder, ALinkPlantedAtANameIsNotFollowed)
{
    const std::string name = UniqueName("planted");
    const std::string page = "a page the child made";
    struct Case {
        const char *file;
        bool section;
    };
    // The first two entries are prefixes that get the object's name added. The third has an
    // extension, so it is used whole: one guard file, whatever the object is called.
    for (const Case &c : {Case{"vellumora-section-", true}, Case{"vellumora-mutex-", false},
                          Case{"vellumora-names.lock", true}}) {
        SCOPED_TRACE(c.file);
        m_folder.WriteFile("page01.sav", page);
        const fs::path planted = m_session / (c.file + (fs::path(c.file).has_extension() ? "" : name));
        // Removing a path that doesn't exist is no error, so this also suits the cases where
        // nothing is there yet.
        fs::remove(planted); // the guard file the cases before made
        fs::create_symlink(m_folder.Path() / "page01.sav", planted);
        const HANDLE object =
            c.section ? CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, name.c_str())
                      : CreateMutexA(nullptr, TRUE, name.c_str());
        EXPECT_EQ(object, nullptr);
        // Had the link been followed, creating the object could have resized or overwritten the
        // page, so its content is compared as well as the result.
        EXPECT_EQ(m_folder.ReadFile("page01.sav"), page);
        // Removes the link and not the page it points to, so the session folder is clear for the
        // next case.
        fs::remove(planted);
    }
}

} // namespace
