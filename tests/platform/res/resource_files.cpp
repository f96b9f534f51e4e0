/*
 * Writes cursor, icon and bitmap files byte by byte, so that tests know every pixel they load.
 * Word and Dword put numbers in the files' little-endian order, and InfoHeader uses them for the
 * header that all three formats share. Cursors and icons are first built as separate pictures,
 * which Directory then joins behind a table of their sizes and offsets. A bitmap file has no such
 * table and is written in one go.
 */
#include "resource_files.h"

namespace test_resources {

namespace {

void Word(Bytes &out, unsigned value)
{
    // The cast keeps the low 8 bits, so 0x1234 is written as 34 12 and anything above 16 bits is
    // dropped.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Dword(Bytes &out, std::uint32_t value)
{
    Word(out, value & 0xFFFF);
    Word(out, value >> 16);
}

// The 40-byte BITMAPINFOHEADER, whose fields must come in exactly this order. A positive height
// means that the rows are stored from the bottom up.
void InfoHeader(Bytes &out, int width, int height, int bitCount, std::uint32_t imageSize, int colours)
{
    Dword(out, 40);
    Dword(out, static_cast<std::uint32_t>(width));
    Dword(out, static_cast<std::uint32_t>(height));
    Word(out, 1);
    Word(out, static_cast<unsigned>(bitCount));
    Dword(out, 0);
    Dword(out, imageSize);
    Dword(out, 0);
    Dword(out, 0);
    Dword(out, static_cast<std::uint32_t>(colours));
    Dword(out, 0);
}

// The file's directory: ICONDIR then one 16-byte entry per picture.
Bytes Directory(unsigned type, const std::vector<Bytes> &pictures, const std::vector<int> &sizes,
                const std::vector<std::pair<int, int>> &planesOrHotSpot,
                const std::vector<std::pair<int, int>> &extra)
{
    Bytes file;
    Word(file, 0);
    Word(file, type);
    Word(file, static_cast<unsigned>(pictures.size()));
    // The first picture follows the 6-byte header and all entries: with two pictures it starts at
    // 6 + 2 * 16 = 38. Each further one starts where the one before it ends.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Width and height have one byte each, so 256 doesn't fit and is written as 0 by the
        // format's convention.
        file.push_back(static_cast<std::uint8_t>(sizes[i] == 256 ? 0 : sizes[i]));
        file.push_back(static_cast<std::uint8_t>(sizes[i] == 256 ? 0 : sizes[i]));
        file.push_back(static_cast<std::uint8_t>(extra[i].first));
        file.push_back(0);
        // The same two words hold the hot spot in a cursor file, and the planes and bits per pixel
        // in an icon file.
        Word(file, static_cast<unsigned>(planesOrHotSpot[i].first));
        Word(file, static_cast<unsigned>(planesOrHotSpot[i].second));
        Dword(file, static_cast<std::uint32_t>(pictures[i].size()));
        Dword(file, offset);
        offset += static_cast<std::uint32_t>(pictures[i].size());
    }
    for (const Bytes &picture : pictures)
        file.insert(file.end(), picture.begin(), picture.end());
    return file;
}

} // namespace

Bytes MonochromeCursorFile(int size, int hotX, int hotY, const std::function<Mono(int x, int y)> &pixel)
{
    // Rows of one bit per pixel are padded to whole 32-bit words: 32 pixels take 4 bytes, 33 take
    // 8.
    const int stride = (size + 31) / 32 * 4;
    Bytes picture;
    // The header's height is doubled because the XOR and the AND rows both belong to the picture.
    InfoHeader(picture, size, size * 2, 1, static_cast<std::uint32_t>(stride * size * 2), 2);
    Dword(picture, 0x000000); // palette: black, white
    Dword(picture, 0xFFFFFF);
    Bytes xorRows(static_cast<std::size_t>(stride * size), 0);
    Bytes andRows(static_cast<std::size_t>(stride * size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Mono kind = pixel(x, y);
            // Row 0 of the picture goes last. For size 32, pixel (10, 0) is in byte 31 * 4 + 1 =
            // 125, and its bit is 0x80 >> 2 = 0x20, as the leftmost pixel has the highest bit.
            const std::size_t at = static_cast<std::size_t>((size - 1 - y) * stride + x / 8);
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            // The screen is ANDed with one bit and then XORed with the other: neither gives black,
            // XOR alone white, AND alone leaves the screen, and both invert it.
            if (kind == Mono::White || kind == Mono::Invert)
                xorRows[at] |= bit;
            if (kind == Mono::Transparent || kind == Mono::Invert)
                andRows[at] |= bit;
        }
    }
    picture.insert(picture.end(), xorRows.begin(), xorRows.end());
    picture.insert(picture.end(), andRows.begin(), andRows.end());
    return Directory(2, {picture}, {size}, {{hotX, hotY}}, {{2, 0}});
}

Bytes IconFile(const std::vector<int> &sizes, std::uint32_t colour)
{
    std::vector<Bytes> pictures;
    std::vector<std::pair<int, int>> planes;
    std::vector<std::pair<int, int>> extra;
    for (int size : sizes) {
        const int maskStride = (size + 31) / 32 * 4;
        Bytes picture;
        InfoHeader(picture, size, size * 2, 32, static_cast<std::uint32_t>(size * size * 4), 0);
        // The colour's own low byte gives way to the size: 0x102030 at size 16 becomes 0xFF102010,
        // with full alpha on top.
        for (int i = 0; i < size * size; ++i)
            Dword(picture, 0xFF000000u | (colour & 0xFFFF00u) | static_cast<std::uint32_t>(size));
        // An AND mask of zeros marks every pixel as opaque.
        picture.insert(picture.end(), static_cast<std::size_t>(maskStride * size), 0);
        pictures.push_back(picture);
        planes.push_back({1, 32});
        extra.push_back({0, 0});
    }
    return Directory(1, pictures, sizes, planes, extra);
}

Bytes BitmapFile(int width, int height, const std::function<std::uint32_t(int x, int y)> &pixel)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored in 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    const auto imageSize = static_cast<std::uint32_t>(stride * height);
    Bytes file;
    file.push_back('B');
    file.push_back('M');
    Dword(file, 14 + 40 + imageSize);
    Dword(file, 0);
    Dword(file, 14 + 40);
    InfoHeader(file, width, height, 24, imageSize, 0);
    // The bottom row is written first, yet `pixel` is still asked with y counted from the top.
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixel(x, row);
            // A 24-bit pixel is stored as blue, green, red.
            file.push_back(static_cast<std::uint8_t>(rgb));
            file.push_back(static_cast<std::uint8_t>(rgb >> 8));
            file.push_back(static_cast<std::uint8_t>(rgb >> 16));
        }
        file.insert(file.end(), static_cast<std::size_t>(stride - width * 3), 0);
    }
    return file;
}

} // namespace test_resources
