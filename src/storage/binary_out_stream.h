// Writes the program's own binary files as 32-bit little-endian integers and counted
// strings. The bytes go to a temporary file beside the target; Commit puts it in the
// target's place, so a failed or abandoned write never loses or cuts the old file.
// Failures raise CMessageException.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

class CBinaryOutStream {
public:
    // Logs the path; raises "couldn't open file" when the target cannot be replaced
    // (its folder is missing, it is read-only or a folder) or the temporary file cannot
    // be made.
    explicit CBinaryOutStream(const std::string &path);
    // Without a Commit, removes the temporary file and leaves the target as it was.
    ~CBinaryOutStream();
    CBinaryOutStream(const CBinaryOutStream &) = delete;
    CBinaryOutStream &operator=(const CBinaryOutStream &) = delete;

    // Raise "file write failed".
    void WriteInt(std::int32_t value);
    void WriteString(const std::string &text);
    // Flushes and closes the temporary file and renames it over the target; raises
    // "file write failed" on any failure, the target then being left as it was. Nothing
    // more can be written afterwards.
    void Commit();

private:
    void Abandon();

    std::filesystem::path m_path;
    std::filesystem::path m_temporaryPath;
    std::ofstream m_stream;
    bool m_committed = false;
};
