// A fresh folder for one test, made the current folder for the test's lifetime and
// removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &Path() const { return m_path; }

    // Writes a file below the folder (folders on the way are made) with these bytes.
    void WriteFile(const std::string &relativePath, const std::string &bytes) const;
    std::string ReadFile(const std::string &relativePath) const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};
