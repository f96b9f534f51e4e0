#include "imaging/bitmap24.h"

#include "diag/log.h"
#include "storage/file_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr WORD kBitmapSignature = 0x4D42; // "BM" read as a little-endian number
constexpr std::int64_t kLargestImage = 0x7FFFFFFF;

bool ReadAll(CFile &file, void *buffer, std::uint32_t count)
{
    std::uint32_t got = 0;
    return file.Read(buffer, count, &got) && got == count;
}

// The colour value of the pixel at p: red + 256 x green + 65536 x blue.
inline COLORREF Packed(const BYTE *p)
{
    return COLORREF(p[2]) | (COLORREF(p[1]) << 8) | (COLORREF(p[0]) << 16);
}

// The key colour as the three pixel bytes blue, green, red read as one little-endian
// number.
inline std::uint32_t KeyBytes(COLORREF key)
{
    return GetBValue(key) | (std::uint32_t(GetGValue(key)) << 8) | (std::uint32_t(GetRValue(key)) << 16);
}

// The pixel at p as KeyBytes gives it, from one load of four bytes; the fourth belongs
// to the next pixel or the row's padding, so the row's last pixel may not be read so.
inline std::uint32_t LoadedAt(const BYTE *p)
{
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    return value & 0x00FFFFFF;
}

// The same read bytewise, for a row's last pixel.
inline std::uint32_t BytesAt(const BYTE *p)
{
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
}

std::unique_ptr<BITMAPINFO> NewHeader(int width, int height)
{
    auto info = std::make_unique<BITMAPINFO>();
    std::memset(info.get(), 0, sizeof(BITMAPINFO));
    BITMAPINFOHEADER &header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return info;
}

// Bytes of a picture of this size: 0 for no picture, above kLargestImage when it would
// not fit.
std::int64_t ImageSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const std::int64_t stride = (3 * width + 3) & ~std::int64_t(3);
    return stride > kLargestImage || height > kLargestImage ? kLargestImage + 1 : stride * height;
}

} // namespace

CBitmap24::CBitmap24(int width, int height)
{
    Create(width, height);
}

CBitmap24::~CBitmap24() = default;

int CBitmap24::GetHeight() const
{
    return m_pInfo ? m_pInfo->bmiHeader.biHeight : 0;
}

int CBitmap24::GetWidth() const
{
    return m_pInfo ? m_pInfo->bmiHeader.biWidth : 0;
}

RECT CBitmap24::GetRect() const
{
    return RECT{0, 0, GetWidth(), GetHeight()};
}

void CBitmap24::Free()
{
    m_pInfo.reset();
    m_ownedPixels.reset();
    m_pPixels = nullptr;
    m_imageSize = 0;
}

bool CBitmap24::Create(int width, int height)
{
    Free();
    const std::int64_t size = ImageSize(width, height);
    if (width <= 0 || height <= 0 || size > kLargestImage)
        return false;
    m_ownedPixels.reset(new (std::nothrow) BYTE[static_cast<std::size_t>(size)]);
    if (!m_ownedPixels)
        return false;
    m_pInfo = NewHeader(width, height);
    m_pPixels = m_ownedPixels.get();
    m_imageSize = static_cast<DWORD>(size);
    return true;
}

bool CBitmap24::Attach(const BITMAPINFO *header, BYTE *pixels)
{
    if (header == nullptr || pixels == nullptr)
        return false;
    Free();
    m_pInfo = std::make_unique<BITMAPINFO>();
    std::memcpy(m_pInfo.get(), header, sizeof(BITMAPINFO));
    m_pPixels = pixels;
    m_imageSize = static_cast<DWORD>(ImageSize(GetWidth(), GetHeight()));
    return true;
}

bool CBitmap24::Read(CFile &file)
{
    BITMAPFILEHEADER fileHeader;
    if (!ReadAll(file, &fileHeader, sizeof fileHeader) || fileHeader.bfType != kBitmapSignature) {
        LogMessage("Not a bitmap file");
        return false;
    }
    BITMAPINFOHEADER header;
    if (!ReadAll(file, &header, sizeof header) || header.biSize < sizeof header ||
        header.biPlanes != 1 || header.biBitCount != 24 || header.biCompression != BI_RGB ||
        header.biHeight < 0 || fileHeader.bfOffBits < sizeof fileHeader + sizeof header) {
        LogMessage("CBitmap24::Read: Not an uncompressed 24-bit bottom-up bitmap.");
        return false;
    }
    // Every size is checked against the file before anything is allocated.
    const std::int64_t size = ImageSize(header.biWidth, header.biHeight);
    const std::int64_t available = std::int64_t(file.GetSize()) - fileHeader.bfOffBits;
    if (header.biWidth <= 0 || header.biHeight <= 0 || size > kLargestImage || size > available) {
        LogMessage("CBitmap24::Read: Bad bitmap image size.");
        return false;
    }
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[static_cast<std::size_t>(size)]);
    if (!pixels || !file.Seek(static_cast<std::int32_t>(fileHeader.bfOffBits), 0) ||
        !ReadAll(file, pixels.get(), static_cast<std::uint32_t>(size))) {
        LogMessage("CBitmap24::Read: Bad bitmap image read.");
        return false;
    }
    // The header kept is rebuilt from the width and height alone, so that nothing else
    // the file said (a longer header, a colour count) is ever read past its end.
    Free();
    m_pInfo = NewHeader(header.biWidth, header.biHeight);
    m_ownedPixels = std::move(pixels);
    m_pPixels = m_ownedPixels.get();
    m_imageSize = static_cast<DWORD>(size);
    return true;
}

bool CBitmap24::Load(const char *name)
{
    CFileManager file(true);
    if (!file.Open(name)) {
        LogMessage("Failed to open file");
        return false;
    }
    const bool read = Read(file);
    file.Close();
    if (!read)
        LogMessage("Failed to load file");
    return read;
}

BYTE *CBitmap24::PixelAddress(int x, int y) const
{
    const int width = GetWidth();
    const int height = GetHeight();
    if (m_pPixels == nullptr || x < 0 || x >= width || y < 0 || y >= height)
        return nullptr;
    return m_pPixels + std::ptrdiff_t(height - 1 - y) * Stride(width) + 3 * x;
}

BYTE *CBitmap24::MirroredPixelAddress(int x, int y) const
{
    if (x < 0 || x >= GetWidth())
        return nullptr;
    return PixelAddress(GetWidth() - 1 - x, y);
}

bool CBitmap24::GetPixel(int x, int y, COLORREF &colour) const
{
    colour = 0;
    const BYTE *pixel = PixelAddress(x, y);
    if (pixel == nullptr) {
        LogMessage("Out of range pixel coords");
        return false;
    }
    colour = Packed(pixel);
    return true;
}

bool CBitmap24::GetMirroredPixel(int x, int y, COLORREF &colour) const
{
    colour = 0;
    const BYTE *pixel = MirroredPixelAddress(x, y);
    if (pixel == nullptr) {
        LogMessage("Out of range pixel coords");
        return false;
    }
    colour = Packed(pixel);
    return true;
}

bool CBitmap24::ClipCopy(const CBitmap24 *destination, int &dx, int &dy, int &w, int &h, int &sx,
                         int &sy) const
{
    if (destination == nullptr || m_pPixels == nullptr || destination->m_pPixels == nullptr)
        return false;
    const int left = std::max({0, -sx, -dx});
    const int top = std::max({0, -sy, -dy});
    sx += left;
    dx += left;
    w -= left;
    sy += top;
    dy += top;
    h -= top;
    w = std::min({w, GetWidth() - sx, destination->GetWidth() - dx});
    h = std::min({h, GetHeight() - sy, destination->GetHeight() - dy});
    return w > 0 && h > 0;
}

void CBitmap24::CopyTo(CBitmap24 *destination, int dx, int dy, int w, int h, int sx, int sy,
                       COLORREF key) const
{
    if (!ClipCopy(destination, dx, dy, w, h, sx, sy))
        return;
    const int sourceStride = GetStride();
    const int destinationStride = destination->GetStride();
    // From the area's bottom row upward, which is forward in memory.
    const BYTE *in = PixelAddress(sx, sy + h - 1);
    BYTE *out = destination->PixelAddress(dx, dy + h - 1);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(w);
    const std::uint32_t keyBytes = KeyBytes(key);
    for (int row = 0; row < h; ++row, in += sourceStride, out += destinationStride) {
        if (key == kNoKeyColour) {
            std::memcpy(out, in, rowBytes);
            continue;
        }
        // Runs of opaque pixels are copied whole; key pixels leave the destination.
        const int last = w - 1;
        int i = 0;
        while (i < last) {
            while (i < last && LoadedAt(in + 3 * i) == keyBytes)
                ++i;
            const int start = i;
            while (i < last && LoadedAt(in + 3 * i) != keyBytes)
                ++i;
            std::memcpy(out + 3 * start, in + 3 * start, 3 * static_cast<std::size_t>(i - start));
        }
        if (BytesAt(in + 3 * last) != keyBytes)
            std::memcpy(out + 3 * last, in + 3 * last, 3);
    }
}

void CBitmap24::CopyMirroredTo(CBitmap24 *destination, int dx, int dy, int w, int h, int sx,
                               int sy, COLORREF key) const
{
    if (!ClipCopy(destination, dx, dy, w, h, sx, sy))
        return;
    const int sourceStride = GetStride();
    const int destinationStride = destination->GetStride();
    // Source column width - 1 - (sx + i) feeds destination column dx + i.
    const BYTE *in = PixelAddress(GetWidth() - 1 - sx, sy + h - 1);
    BYTE *out = destination->PixelAddress(dx, dy + h - 1);
    // A key outside the colour values matches no pixel.
    const std::uint32_t keyBytes = (key >> 24) != 0 ? 0xFFFFFFFF : KeyBytes(key);
    // Each pixel is read with one load of the four bytes ending with it; the byte before
    // source column 0 may lie before the picture, so that column is read bytewise.
    const int loaded = sx + w == GetWidth() ? w - 1 : w;
    for (int row = 0; row < h; ++row, in += sourceStride, out += destinationStride) {
        const BYTE *from = in;
        BYTE *to = out;
        for (int i = 0; i < loaded; ++i, from -= 3, to += 3) {
            std::uint32_t value;
            std::memcpy(&value, from - 1, 4);
            value >>= 8;
            if (value != keyBytes) {
                to[0] = BYTE(value);
                to[1] = BYTE(value >> 8);
                to[2] = BYTE(value >> 16);
            }
        }
        if (loaded < w && Packed(from) != key) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}
