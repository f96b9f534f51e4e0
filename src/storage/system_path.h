// Full paths are formed as the home folder, as the system gave it, followed by a
// relative name with backslashes, as the program names its files. A message shows them
// as the system writes paths: the relative name's backslashes become the system's
// preferred separator (they already are on Windows), while the home folder stays as it
// is, since a backslash there belongs to a name.
#pragma once

#include "storage/file_manager.h"

#include <algorithm>
#include <filesystem>
#include <string>

inline std::string SystemPathName(std::string path)
{
    const std::string home = CFileManager::MakeFullPath("");
    const bool inHome = !home.empty() && path.starts_with(home) &&
                        (path.size() == home.size() || path[home.size()] == '\\' || path[home.size()] == '/');
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(inHome ? home.size() : 0), path.end(), '\\',
                 static_cast<char>(std::filesystem::path::preferred_separator));
    return path;
}
