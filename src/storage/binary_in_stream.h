// Reads the program's own binary files: 32-bit little-endian integers and counted
// strings. Failures raise CMessageException.
#pragma once

#include "storage/file_handle.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryInStream {
public:
    // Raises "couldn't open file" when the path names no readable regular file (a
    // folder, a FIFO or a device included); never waits for a writer. Nothing is logged.
    explicit CBinaryInStream(const std::string &path);

    // Raise "unexpected end of file" when the file ends before the item does, and
    // "file read failed" on a hard read error. A string whose length is negative is
    // "file read failed"; one longer than what is left of the file is "unexpected end
    // of file", leaving the stream at the end; neither is allocated.
    std::int32_t ReadInt();
    std::string ReadString();

private:
    // Copies count bytes, refilling the buffer from the file as needed; returns how
    // many there were before the end of the file.
    std::size_t Take(char *destination, std::size_t count);
    std::uint64_t BytesLeft() const;

    CFileHandle m_file;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    std::vector<char> m_buffer;
    std::size_t m_buffered = 0; // bytes of m_buffer holding file data
    std::size_t m_next = 0;     // the next of them to hand out
};
