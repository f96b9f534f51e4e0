/*
 * Helpers through which the content tests reach the generated files, as raw bytes or as decoded
 * pictures. Failures come back as values, not exceptions: an empty vector, a zero or a null
 * pointer. Tests therefore assert a size or a pointer before relying on what they read.
 */
#include "content_files.h"

#include <fstream>
#include <iterator>

namespace content {

std::filesystem::path AlbumFolder()
{
    return VELLUMORA_CONTENT_ALBUM;
}

std::filesystem::path ResourceFolder()
{
    return VELLUMORA_CONTENT_RESOURCES;
}

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<std::uint8_t> &bytes, std::size_t offset)
{
    // With 10 bytes, offset 6 is the last that can be read; offset 7 gives 0.
    if (offset + 4 > bytes.size())
        return 0;
    // The bytes promote to int, so the top one is made unsigned first to keep a value of 0x80 or
    // more out of the sign bit.
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

std::uint16_t U16(const std::vector<std::uint8_t> &bytes, std::size_t offset)
{
    if (offset + 2 > bytes.size())
        return 0;
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

namespace {

std::unique_ptr<CBitmap24> Load(const std::filesystem::path &path)
{
    auto picture = std::make_unique<CBitmap24>();
    if (!picture->Load(path.string().c_str()))
        return nullptr;
    return picture;
}

} // namespace

std::unique_ptr<CBitmap24> LoadDataPicture(const std::string &relativeName)
{
    // No home folder is recorded here, so the reader takes the full path as it is.
    return Load(AlbumFolder().string() + relativeName);
}

std::unique_ptr<CBitmap24> LoadResourcePicture(const std::string &fileName)
{
    return Load(ResourceFolder() / fileName);
}

COLORREF Pixel(const CBitmap24 &picture, int x, int y)
{
    COLORREF colour = 0;
    picture.GetPixel(x, y, colour);
    return colour;
}

bool NearKey(COLORREF colour)
{
    // A COLORREF holds red in its lowest byte, then green, then blue.
    const int red = colour & 0xFF, green = colour >> 8 & 0xFF, blue = colour >> 16 & 0xFF;
    // Red and blue must be at least 191 and green at most 64: 0x00F010F0 counts as near, the exact
    // key does not.
    return colour != kKey && red >= 255 - 64 && green <= 64 && blue >= 255 - 64;
}

} // namespace content
