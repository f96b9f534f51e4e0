// The folder where the layer keeps what the user's running programs share: the files of
// named kernel objects and the sockets through which copies reach each other's windows.
// Whoever can write there can plant links and sockets under those names, so only a
// folder that belongs to the user and that nobody else may write to is used.
#pragma once

#include <string>

namespace platform::kernel {

// $XDG_RUNTIME_DIR when it is an absolute path to such a folder; else
// $TMPDIR/vellumora-<uid> (TMPDIR defaults to /tmp), made with mode 0700 and refused when
// it is not the user's own. On failure returns false with the last error set
// (ERROR_ACCESS_DENIED for a folder of someone else's).
bool FindRuntimeFolder(std::string &folder);

} // namespace platform::kernel
