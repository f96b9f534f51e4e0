/*
 * Builds uncompressed bitmap files in memory, with a file object to read them from and a canvas to
 * draw them on. Bitmap24File turns a top-down picture into padded bottom-up rows and passes them
 * to BitmapFile, which puts both headers and the colour table in front. The patch functions then
 * alter single fields of such a string, and the memory file serves it to a reader. The canvas
 * keeps a pointer to its pixels, so drawn colours are read back directly.
 */
#include "imaging/bitmap_files.h"

#include <algorithm>
#include <cstring>

std::string BitmapFile(int width, int height, int bits, const std::vector<RGBQUAD> &colours,
                       const std::string &pixelBytes)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    header.biClrUsed = static_cast<DWORD>(colours.size());
    const std::size_t table = colours.size() * sizeof(RGBQUAD);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;
    // The pixels follow headers and table directly: two colours give 14 + 40 + 8 = 62.
    fileHeader.bfOffBits = static_cast<DWORD>(sizeof fileHeader + sizeof header + table);
    fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + pixelBytes.size());
    std::string file(reinterpret_cast<const char *>(&fileHeader), sizeof fileHeader);
    file.append(reinterpret_cast<const char *>(&header), sizeof header);
    file.append(reinterpret_cast<const char *>(colours.data()), table);
    return file + pixelBytes;
}

std::string Bitmap24File(const TestPicture &picture)
{
    // Rounds a row up to a multiple of four bytes: width 5 needs 15 and takes 16.
    const int stride = (3 * picture.width + 3) & ~3;
    std::string pixels(std::size_t(stride * picture.height), '\0');
    for (int y = 0; y < picture.height; ++y) {
        // Row 0 is the top one and is stored last.
        char *row = pixels.data() + std::size_t((picture.height - 1 - y) * stride);
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF colour = picture.pixels[std::size_t(y * picture.width + x)];
            row[3 * x] = static_cast<char>(GetBValue(colour));
            row[3 * x + 1] = static_cast<char>(GetGValue(colour));
            row[3 * x + 2] = static_cast<char>(GetRValue(colour));
        }
    }
    return BitmapFile(picture.width, picture.height, 24, {}, pixels);
}

void Patch16(std::string &file, std::size_t offset, std::uint16_t value)
{
    for (std::size_t i = 0; i < 2; ++i)
        file[offset + i] = static_cast<char>(value >> (8 * i));
}

void Patch32(std::string &file, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        file[offset + i] = static_cast<char>(value >> (8 * i));
}

bool CMemoryFile::Read(void *buffer, std::uint32_t count, std::uint32_t *outCount)
{
    // Read and Seek keep m_position between 0 and the size, so this cannot wrap. A read past the
    // end copies what is left and returns false.
    const auto left = static_cast<std::uint32_t>(m_bytes.size() - std::size_t(m_position));
    const bool whole = count <= left;
    count = std::min(count, left);
    std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += static_cast<std::int32_t>(count);
    if (outCount != nullptr)
        *outCount = count;
    return whole;
}

bool CMemoryFile::Seek(std::int32_t offset, int origin)
{
    const std::int64_t size = static_cast<std::int64_t>(m_bytes.size());
    // Origin 2 counts back from the end: offset 4 in 100 bytes gives 96.
    std::int64_t target = origin == 0 ? offset : origin == 1 ? m_position + std::int64_t(offset) : size - offset;
    if (origin < 0 || origin > 2)
        return false;
    const bool inside = target >= 0 && target <= size;
    // A target outside still moves the position, to the nearer end.
    m_position = static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, size));
    return inside;
}

CCanvas::CCanvas(int width, int height) : m_width(width)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, as At expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    void *bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<BYTE *>(bits);
    m_previous = SelectObject(m_dc, m_bitmap);
    std::memset(m_bits, 90, std::size_t(4 * width * height));
}

CCanvas::~CCanvas()
{
    // GDI does not delete a bitmap that is still selected, so the old one goes back first.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

COLORREF CCanvas::At(int x, int y) const
{
    const BYTE *p = m_bits + 4 * (y * m_width + x);
    return RGB(p[2], p[1], p[0]);
}
