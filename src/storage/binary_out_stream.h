// Writes the program's own binary files as 32-bit little-endian integers and counted
// strings. The bytes are collected and go to a new temporary file beside the target,
// which Commit puts on the disk and then in the target's place, so that a failed or
// abandoned write, a crash or a power cut never loses or cuts the old file. Where no
// temporary file can be made there (a folder the user may not write into), Commit
// writes the target in place instead. Failures raise CMessageException.
#pragma once

#include "storage/file_handle.h"

#include <cstdint>
#include <string>

class CBinaryOutStream {
public:
    // Logs the path; raises "couldn't open file" when the target cannot be replaced
    // (its folder is missing, it is a folder, or the user may not write it) or neither
    // a temporary file nor the target itself can be opened for writing.
    explicit CBinaryOutStream(const std::string &path);
    // Without a Commit, removes the temporary file and leaves the target as it was.
    ~CBinaryOutStream();
    CBinaryOutStream(const CBinaryOutStream &) = delete;
    CBinaryOutStream &operator=(const CBinaryOutStream &) = delete;

    // Raise "file write failed" after a Commit.
    void WriteInt(std::int32_t value);
    void WriteString(const std::string &text);
    // Writes the bytes, flushes them to the disk and puts them in the target's place;
    // raises "file write failed" on any failure, the target then being left as it was
    // (when written in place, as far as the failing write got). Nothing more can be
    // written afterwards.
    void Commit();

private:
    bool WriteAll(HANDLE file) const;
    void CommitInPlace();
    void Abandon();

    std::string m_path;
    std::string m_temporaryPath;
    std::string m_bytes;
    CFileHandle m_file; // the temporary file, or the target itself when written in place
    bool m_inPlace = false;
    bool m_committed = false;
};
