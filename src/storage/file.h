// The abstract file interface through which pictures are read (CFileManager implements it).
#pragma once

#include <cstdint>

class CFile {
public:
    virtual ~CFile() = default;
    // Opens an existing file, named relative to the home folder, for reading.
    virtual bool Open(const char *name) = 0;
    // Creates a file for writing, replacing any existing one.
    virtual bool Create(const char *name) = 0;
    // Releases everything the object holds.
    virtual bool Close() = 0;
    // Copies bytes from the current position; outCount receives how many.
    virtual bool Read(void *buffer, std::uint32_t count, std::uint32_t *outCount = nullptr) = 0;
    // Moves the current position: origin 0 from the start, 1 from the position, 2 back from the end.
    virtual bool Seek(std::int32_t offset, int origin) = 0;
    virtual std::int32_t GetPosition() = 0;
    virtual std::int32_t GetSize() = 0;
    // Writes bytes at the current position; outCount receives how many.
    virtual bool Write(const void *buffer, std::uint32_t count, std::uint32_t *outCount = nullptr) = 0;
};
