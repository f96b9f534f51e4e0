// Bitmaps (device-dependent ones and DIB sections), stock objects, object queries and
// deletion.
#include "gdi/objects.h"

#include "win32.h"

#include <cstdlib>
#include <cstring>
#include <new>

using namespace platform::gdi;

namespace {

// Sections and bitmaps larger than this are refused as not fitting in memory.
constexpr std::int64_t kMaxPixelBytes = 0x7FFFFFFF;

bool ValidBitCount(int bits)
{
    // Depths up to 8 bits are indexes into a colour table; the higher ones hold the colour in the
    // pixel.
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Zeroed pixel memory of the given size, or null when there is not that much.
std::unique_ptr<BYTE[]> AllocatePixels(std::int64_t bytes)
{
    // An empty or negative size is refused with the same error as one that is too large.
    if (bytes <= 0 || bytes > kMaxPixelBytes) {
        SetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The trailing parentheses zero the memory, and nothrow turns a failed allocation into a null
    // pointer that the caller can test.
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[static_cast<std::size_t>(bytes)]());
    if (!pixels)
        SetError(ERROR_NOT_ENOUGH_MEMORY);
    return pixels;
}

// A device-dependent bitmap: rows top-down, each padded to a 16-bit boundary.
HBITMAP NewDeviceBitmap(Table &table, int width, int height, int bits)
{
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPerPixel = bits;
    // Rounds the row up to whole 16-bit words: 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 = 5
    // words, so 10 bytes.
    bitmap.stride = static_cast<int>((std::int64_t(width) * bits + 15) / 16 * 2);
    // In a monochrome bitmap, bit 0 is black and bit 1 is white.
    if (bits == 1)
        bitmap.colours = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    bitmap.pixels = AllocatePixels(std::int64_t(bitmap.stride) * height);
    if (!bitmap.pixels)
        return nullptr;
    return static_cast<HBITMAP>(table.Add(std::move(bitmap)));
}

// A DIB section for a validated header and colour table.
HBITMAP NewSection(Table &table, const BITMAPINFOHEADER &header, const RGBQUAD *colours,
                   int colourCount, void **bits)
{
    Bitmap bitmap;
    bitmap.section = true;
    bitmap.width = header.biWidth;
    bitmap.height = std::abs(header.biHeight);
    // A positive height in the header means the first row in memory is the lowest one; the sign is
    // kept here because height itself is stored without it.
    bitmap.bottomUp = header.biHeight > 0;
    bitmap.bitsPerPixel = header.biBitCount;
    // Section rows are padded to 32 bits rather than 16: 3 pixels of 24 bits give (72 + 31) / 32 =
    // 3 units, so 12 bytes.
    const std::int64_t stride = (std::int64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const std::int64_t bytes = stride * bitmap.height;
    // Tested before both values are narrowed to the int and DWORD fields below.
    if (stride > kMaxPixelBytes || bytes > kMaxPixelBytes) {
        SetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bitmap.stride = static_cast<int>(stride);
    bitmap.colours.assign(colours, colours + colourCount);
    // The header is kept for GetObjectA and for CreateCompatibleBitmap, which builds similar
    // sections from it. Its size is reset because just the basic header was copied, even if the
    // caller's was longer.
    bitmap.header = header;
    bitmap.header.biSize = sizeof(BITMAPINFOHEADER);
    bitmap.header.biSizeImage = static_cast<DWORD>(bytes);
    bitmap.pixels = AllocatePixels(bytes);
    if (!bitmap.pixels)
        return nullptr;
    // Taken before the move, which empties bitmap.pixels; the memory itself stays where it is and
    // the pointer remains good.
    BYTE *memory = bitmap.pixels.get();
    const auto handle = static_cast<HBITMAP>(table.Add(std::move(bitmap)));
    if (bits != nullptr)
        *bits = memory;
    return handle;
}

void Describe(const Bitmap &bitmap, BITMAP &out)
{
    out = BITMAP{};
    out.bmType = 0;
    out.bmWidth = bitmap.width;
    out.bmHeight = bitmap.height;
    out.bmWidthBytes = bitmap.stride;
    out.bmPlanes = 1;
    out.bmBitsPixel = static_cast<WORD>(bitmap.bitsPerPixel);
    // The pixel address is given out for sections; a device-dependent bitmap reports null.
    out.bmBits = bitmap.section ? bitmap.pixels.get() : nullptr;
}

// Copies a description into the caller's buffer when it is large enough.
template <class T> int Give(const T &value, int size, LPVOID buffer)
{
    // Without a buffer this is a question for the size needed. A buffer that is too small gets 0
    // and is not partly filled.
    if (buffer == nullptr)
        return sizeof(T);
    if (size < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(buffer, &value, sizeof(T));
    return sizeof(T);
}

} // namespace

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    Table &table = Table::Instance();
    // Held to the end of the function, because the pointers from Find refer to objects in the
    // shared table.
    auto lock = table.Lock();
    const DeviceContext *dc = table.Find<DeviceContext>(hdc);
    if (dc == nullptr) {
        SetError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (cx < 0 || cy < 0) {
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty bitmap is answered with the shared stock bitmap, which DeleteObject leaves in
    // place.
    if (cx == 0 || cy == 0)
        return table.StockBitmap();
    // A device context on a surface has a fixed depth, so what is selected into it does not
    // matter.
    if (dc->surfaceDC)
        return NewDeviceBitmap(table, cx, cy, dc->device.bitsPerPixel);
    // A memory device context gives a bitmap of the format of the one it holds: a
    // monochrome one at first, a DIB section of the same kind when it holds one.
    const Bitmap *selected = table.Find<Bitmap>(dc->bitmap);
    if (selected == nullptr)
        return NewDeviceBitmap(table, cx, cy, 1);
    if (!selected->section)
        return NewDeviceBitmap(table, cx, cy, selected->bitsPerPixel);
    BITMAPINFOHEADER header = selected->header;
    header.biWidth = cx;
    // The sign carries over the row order of the selected section. NewSection works out the new
    // image size itself and copies the colours before it adds to the table.
    header.biHeight = selected->bottomUp ? cy : -cy;
    return NewSection(table, header, selected->colours.data(),
                      static_cast<int>(selected->colours.size()), nullptr);
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO *pbmi, UINT usage, void **ppvBits,
                                HANDLE hSection, DWORD)
{
    // Cleared first, so the caller finds null after any failure below.
    if (ppvBits != nullptr)
        *ppvBits = nullptr;
    if (pbmi == nullptr || hSection != nullptr) {
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER &header = pbmi->bmiHeader;
    const int bits = header.biBitCount;
    // Sections backed by a file mapping, compressed formats and multiple planes are refused.
    // Palette indexes as colours are accepted above 8 bits, where no colour table is read.
    const bool valid = header.biSize >= sizeof(BITMAPINFOHEADER) && header.biWidth > 0 &&
                       header.biHeight != 0 && header.biPlanes == 1 && ValidBitCount(bits) &&
                       header.biCompression == BI_RGB &&
                       (usage == DIB_RGB_COLORS || (usage == DIB_PAL_COLORS && bits > 8));
    if (!valid) {
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int colourCount = 0;
    if (bits <= 8) {
        // A full table has 2 to the power of bits entries, 256 at 8 bits. A biClrUsed of 16
        // shortens that to 16, while 0 or a value above 256 leaves it at 256.
        colourCount = 1 << bits;
        if (header.biClrUsed != 0 && header.biClrUsed < static_cast<DWORD>(colourCount))
            colourCount = static_cast<int>(header.biClrUsed);
    }
    // The colour table follows the header, whatever the header's size.
    const auto *colours = reinterpret_cast<const RGBQUAD *>(
        reinterpret_cast<const BYTE *>(pbmi) + header.biSize);
    // Copies the basic header alone; a longer one has already done its part by placing the colour
    // table.
    BITMAPINFOHEADER copy;
    std::memcpy(&copy, &header, sizeof copy);

    Table &table = Table::Instance();
    auto lock = table.Lock();
    return NewSection(table, copy, colours, colourCount, ppvBits);
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    const Object *object = table.Find(h);
    if (object == nullptr) {
        SetError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (const auto *bitmap = std::get_if<Bitmap>(object)) {
        BITMAP description;
        Describe(*bitmap, description);
        // A section can answer in two forms. A size query or a large enough buffer gets the full
        // DIBSECTION, and a smaller buffer gets the plain BITMAP if that fits.
        if (bitmap->section && (pv == nullptr || c >= static_cast<int>(sizeof(DIBSECTION)))) {
            DIBSECTION section{};
            section.dsBm = description;
            section.dsBmih = bitmap->header;
            return Give(section, c, pv);
        }
        return Give(description, c, pv);
    }
    if (const auto *brush = std::get_if<Brush>(object))
        return Give(LOGBRUSH{brush->style, brush->colour, 0}, c, pv);
    if (const auto *pen = std::get_if<Pen>(object))
        return Give(LOGPEN{pen->style, POINT{0, 0}, pen->colour}, c, pv);
    // Fonts, palettes and device contexts have nothing the album asks for.
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
}

HGDIOBJ WINAPI GetStockObject(int i)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    return table.Stock(i);
}

BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    Object *object = table.Find(ho);
    // Device contexts share the handle table but are not deleted through this function, so they
    // count as an invalid handle here.
    if (object == nullptr || std::holds_alternative<DeviceContext>(*object)) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects stay; deleting one is allowed and does nothing.
    if (table.IsStock(ho))
        return TRUE;
    // A device context still refers to this bitmap by its handle, so it has to be selected out
    // before it can be deleted.
    if (const auto *bitmap = std::get_if<Bitmap>(object); bitmap && bitmap->selectedInto)
        return FALSE;
    // The pixels belong to the Bitmap, so the address CreateDIBSection gave out must not be used
    // after this.
    table.Remove(ho);
    return TRUE;
}
