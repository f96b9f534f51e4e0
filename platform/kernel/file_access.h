// The read-only attribute of a file, shared by the calls that report or honour it.
#pragma once

#include <string>
#include <sys/stat.h>

namespace platform::kernel {

// A file is read-only when its owner's write permission is missing, or when the calling
// user may not write it (access(2) with the effective ids). The owner bit is looked at
// as well because a privileged user passes every access check.
bool IsReadOnly(const std::string &posixPath, const struct stat &status);

} // namespace platform::kernel
