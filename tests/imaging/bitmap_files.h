// Bitmap files made in the tests: whole files as bytes, a CFile over bytes in memory,
// and pictures given as colour values row by row from the top.
#pragma once

#include "storage/file.h"
#include "win32.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture as colour values (red + 256 x green + 65536 x blue), rows from the top.
struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    TestPicture(int w, int h, COLORREF fill) : width(w), height(h), pixels(std::size_t(w * h), fill) {}
    COLORREF &At(int x, int y) { return pixels[std::size_t(y * width + x)]; }
};

// An uncompressed 24-bit bottom-up bitmap file of the picture, pixels at offset 54.
std::string Bitmap24File(const TestPicture &picture);

// A bitmap file of any bit count: header, colour table, then the given pixel bytes as
// stored (rows bottom-up for a positive height).
std::string BitmapFile(int width, int height, int bits, const std::vector<RGBQUAD> &colours,
                       const std::string &pixelBytes);

// Overwrites a little-endian field of a file made above.
void Patch16(std::string &file, std::size_t offset, std::uint16_t value);
void Patch32(std::string &file, std::size_t offset, std::uint32_t value);

// Field offsets in a bitmap file.
constexpr std::size_t kSignature = 0, kOffBits = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22,
                      kPlanes = 26, kBitCount = 28, kCompression = 30, kColoursUsed = 46;

// A 32-bit top-down memory device context of its own, filled with grey (90, 90, 90),
// to draw into and read back.
class CCanvas {
public:
    CCanvas(int width, int height);
    ~CCanvas();
    CCanvas(const CCanvas &) = delete;
    CCanvas &operator=(const CCanvas &) = delete;

    HDC Dc() const { return m_dc; }
    COLORREF At(int x, int y) const;

private:
    int m_width;
    HDC m_dc;
    HBITMAP m_bitmap;
    BYTE *m_bits;
    HGDIOBJ m_previous;
};

// Reads bytes held in memory as a mapped CFileManager reads a file.
class CMemoryFile : public CFile {
public:
    explicit CMemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool Open(const char *) override { return true; }
    bool Create(const char *) override { return false; }
    bool Close() override { return true; }
    bool Read(void *buffer, std::uint32_t count, std::uint32_t *outCount = nullptr) override;
    bool Seek(std::int32_t offset, int origin) override;
    std::int32_t GetPosition() override { return m_position; }
    std::int32_t GetSize() override { return static_cast<std::int32_t>(m_bytes.size()); }
    bool Write(const void *, std::uint32_t, std::uint32_t * = nullptr) override { return false; }

private:
    std::string m_bytes;
    std::int32_t m_position = 0;
};
