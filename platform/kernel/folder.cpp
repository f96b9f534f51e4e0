// Attributes, deleting and renaming files, folders and the current folder.
#include "kernel/file_access.h"
#include "kernel/system_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether a name was given: a null one is an invalid parameter and an empty one a path
// not found, each with its error set.
bool NameGiven(LPCSTR name)
{
    if (name == nullptr || *name == '\0') {
        SetLastError(name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// The folder holding the last component of a path.
std::string FolderOf(const std::string &posixPath)
{
    const auto slash = posixPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : posixPath.substr(0, slash);
}

// Puts the folder's entries on the disk, so that a rename in it survives a power cut.
bool SyncFolder(const std::string &folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

} // namespace

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    using namespace platform::kernel;
    if (!NameGiven(lpFileName))
        return INVALID_FILE_ATTRIBUTES;
    const auto path = ToPosixPath(lpFileName);
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        SetLastErrorFromPathErrno(errno, path);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(status.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return IsReadOnly(path, status) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    using namespace platform::kernel;
    if (!NameGiven(lpFileName))
        return FALSE;
    const auto path = ToPosixPath(lpFileName);
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        SetLastErrorFromPathErrno(errno, path);
        return FALSE;
    }
    if (S_ISDIR(status.st_mode) || (S_ISREG(status.st_mode) && IsReadOnly(path, status))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(path.c_str()) != 0) {
        SetLastErrorFromPathErrno(errno, path);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    using namespace platform::kernel;
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr || *lpExistingFileName == '\0' ||
        *lpNewFileName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto from = ToPosixPath(lpExistingFileName);
    const auto to = ToPosixPath(lpNewFileName);
    struct stat source {};
    if (lstat(from.c_str(), &source) != 0) {
        SetLastErrorFromPathErrno(errno, from);
        return FALSE;
    }
    struct stat target {};
    if (lstat(to.c_str(), &target) == 0) {
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // A folder, or a file this user may not write, is never replaced.
        if (S_ISDIR(target.st_mode) || (S_ISREG(target.st_mode) && IsReadOnly(to, target))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    const int renamed = (dwFlags & MOVEFILE_REPLACE_EXISTING)
                            ? rename(from.c_str(), to.c_str())
                            : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (renamed != 0) {
        const int error = errno;
        SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(error));
        return FALSE;
    }
    if (dwFlags & MOVEFILE_WRITE_THROUGH) {
        const bool synced = SyncFolder(FolderOf(to)) && (FolderOf(from) == FolderOf(to) || SyncFolder(FolderOf(from)));
        if (!synced) {
            SetLastErrorFromErrno(errno);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    using namespace platform::kernel;
    if (!NameGiven(lpPathName))
        return FALSE;
    const auto path = ToPosixPath(lpPathName);
    if (mkdir(path.c_str(), 0777) != 0) {
        // A missing parent is a missing path, never a missing file.
        const int error = errno;
        SetLastError(error == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error));
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    using namespace platform::kernel;
    std::string folder(256, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) {
            SetLastErrorFromErrno(errno);
            return 0;
        }
        folder.resize(folder.size() * 2);
    }
    const auto length = static_cast<DWORD>(std::strlen(folder.c_str()));
    // Too short a buffer is left alone; the answer is the size it needs, terminator included.
    if (lpBuffer == nullptr || nBufferLength < length + 1)
        return length + 1;
    std::memcpy(lpBuffer, folder.c_str(), length + 1);
    return length;
}
