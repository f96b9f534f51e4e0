#include "kernel/system_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// True when the folder that would hold the path's last component exists.
bool ParentFolderExists(const std::string &posixPath)
{
    auto end = posixPath.find_last_not_of('/');
    if (end == std::string::npos)
        return true; // the root itself
    const auto slash = posixPath.find_last_of('/', end);
    if (slash == std::string::npos)
        return true; // a name in the current folder
    const auto parent = slash == 0 ? std::string("/") : posixPath.substr(0, slash + 1);
    struct stat status {};
    return stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The current folder as the system gives it; empty when it cannot be had.
std::string CurrentFolder()
{
    std::string folder(256, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

} // namespace

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    default:
        return ERROR_GEN_FAILURE;
    }
}

void SetLastErrorFromErrno(int error)
{
    SetLastError(ErrorFromErrno(error));
}

void SetLastErrorFromPathErrno(int error, const std::string &posixPath)
{
    if (error == ENOENT && !ParentFolderExists(posixPath))
        SetLastError(ERROR_PATH_NOT_FOUND);
    else
        SetLastErrorFromErrno(error);
}

std::string ToPosixPath(const char *windowsPath)
{
    std::string path(windowsPath);
    // The program names its files as the current folder, as the system gave it, followed
    // by a name of its own with backslashes. In the folder the system gave, a backslash
    // is part of a name like any other character; only the part after it is turned.
    std::size_t own = 0;
    if (path.starts_with('/')) {
        const std::string current = CurrentFolder();
        const bool below = current.size() > 1 && path.starts_with(current) &&
                           (path.size() == current.size() || path[current.size()] == '\\' ||
                            path[current.size()] == '/');
        if (below)
            own = current.size();
    }
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(own), path.end(), '\\', '/');
    return path;
}

} // namespace platform::kernel
