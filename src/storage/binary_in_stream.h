// Reads the program's own binary files: 32-bit little-endian integers and counted
// strings. Failures raise CMessageException.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class CBinaryInStream {
public:
    // Raises "couldn't open file" when the path names no readable file (a folder
    // included). Nothing is logged.
    explicit CBinaryInStream(const std::string &path);

    // Raise "unexpected end of file" when the file ends before the item does, and
    // "file read failed" on a hard read error. A string whose length is negative is
    // "file read failed"; one longer than what is left of the file is "unexpected end
    // of file", leaving the stream at the end; neither is allocated.
    std::int32_t ReadInt();
    std::string ReadString();

private:
    std::uint64_t BytesLeft();

    std::ifstream m_stream;
    std::uint64_t m_size = 0;
};
