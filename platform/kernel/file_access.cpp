#include "kernel/file_access.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::kernel {

bool IsReadOnly(const std::string &posixPath, const struct stat &status)
{
    if ((status.st_mode & S_IWUSR) == 0)
        return true;
    // A read-only mount is not the file's attribute: writes there fail on their own.
    return faccessat(AT_FDCWD, posixPath.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

} // namespace platform::kernel
