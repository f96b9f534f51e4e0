#include "kernel/runtime_folder.h"

#include "kernel/system_error.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

bool IsPrivateFolder(const struct stat &status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & kWritableByOthers) == 0;
}

// XDG_RUNTIME_DIR is used only when it is the user's own private folder; the session
// normally makes it so, but an inherited or mistyped value must not lead elsewhere.
bool SessionFolder(std::string &folder)
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/')
        return false;
    struct stat status {};
    if (stat(runtime, &status) != 0 || !IsPrivateFolder(status)) {
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            std::fprintf(stderr, "Vellumora: XDG_RUNTIME_DIR (%s) is not a private folder of this user; not using it\n",
                         runtime);
        return false;
    }
    folder = runtime;
    return true;
}

} // namespace

bool FindRuntimeFolder(std::string &folder)
{
    if (SessionFolder(folder))
        return true;
    const char *temporary = std::getenv("TMPDIR");
    const std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    folder = base + "/vellumora-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    // Checked through a descriptor of the folder itself, not followed through a link.
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return false;
    }
    struct stat status {};
    bool usable = fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid();
    // The user's own folder with loose permissions is made private again.
    if (usable && (status.st_mode & 077) != 0)
        usable = fchmod(descriptor, 0700) == 0;
    close(descriptor);
    if (!usable) {
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            std::fprintf(stderr, "Vellumora: %s is not a private folder of this user; there is none to use\n",
                         folder.c_str());
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

} // namespace platform::kernel
