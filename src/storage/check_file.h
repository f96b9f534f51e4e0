// The start-up check that the data files the album needs can be opened; the first
// one that cannot is reported.
#pragma once

#include <cstdint>
#include <string>

class CCheckFile {
public:
    // Runs the check on the home folder (in its full-path form).
    explicit CCheckFile(const std::string &folder);
    virtual ~CCheckFile() = default;

    // Non-zero when a file is missing.
    std::int32_t IsFileMissing() const { return m_nMissing; }
    // The full path of the first missing file; empty when none is.
    std::string GetMissingPath() const { return m_missingPath; }

private:
    void CheckMissingFiles(const std::string &folder);

    std::int32_t m_nMissing = 0;
    std::string m_missingPath;
};
