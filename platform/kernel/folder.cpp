// Attributes, folders and the current folder.
#include "kernel/system_error.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    using namespace platform::kernel;
    if (lpFileName == nullptr || *lpFileName == '\0') {
        SetLastError(lpFileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const auto path = ToPosixPath(lpFileName);
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        SetLastErrorFromPathErrno(errno, path);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(status.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // The read-only attribute is the owner's missing write permission (see CreateFileA).
    return (status.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    using namespace platform::kernel;
    if (lpPathName == nullptr || *lpPathName == '\0') {
        SetLastError(lpPathName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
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
