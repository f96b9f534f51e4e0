// A fresh home folder for a fuzz target, recorded as the home folder for the rest of
// the process, optionally with the album's data6 pictures.
#pragma once

#include <filesystem>
#include <string>

namespace fuzz {

// Makes the folder once per process; with pictures, data6 is a link to the built album's.
const std::filesystem::path &Home(bool pictures = false);

// Replaces a file below the home folder with these bytes.
void WriteFile(const std::string &relativePath, const unsigned char *data, std::size_t size);

// The whole file, empty when it cannot be read.
std::string ReadFile(const std::string &relativePath);

} // namespace fuzz
