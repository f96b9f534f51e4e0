// Translation of POSIX failures into the documented last-error codes, and of Windows
// path names into POSIX ones.
#pragma once

#include "win32.h"

#include <string>

namespace platform::kernel {

// The error code a Windows call reports for the failure that set this errno value.
DWORD ErrorFromErrno(int error);

// Sets the last-error code from errno; for ENOENT on a path, tells a missing file
// (ERROR_FILE_NOT_FOUND) from a missing folder on the way (ERROR_PATH_NOT_FOUND).
void SetLastErrorFromErrno(int error);
void SetLastErrorFromPathErrno(int error, const std::string &posixPath);

// A Windows path as a POSIX one: its backslashes become slashes, except within the
// current folder a path starts with (the folder as the system gave it, where a
// backslash belongs to a name). Relative names stay relative to the current folder.
std::string ToPosixPath(const char *windowsPath);

} // namespace platform::kernel
