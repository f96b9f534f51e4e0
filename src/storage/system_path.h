// Full paths are formed with backslashes, as the program names its files. The C++
// file streams take them as the system writes paths: the backslashes become the
// system's preferred separator (they already are on Windows).
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path SystemPath(std::string path)
{
    for (auto &character : path) {
        if (character == '\\')
            character = static_cast<char>(std::filesystem::path::preferred_separator);
    }
    return std::filesystem::path(path);
}
