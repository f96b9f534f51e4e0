/*
 * Finds a bitmap resource of the executable, checks its packed DIB and copies it into a new DIB
 * section. All offsets and sizes are worked out from the header and compared with the resource's
 * length before anything past the header is copied. The header, masks and colour table are then
 * repacked for CreateDIBSection, and the pixels follow once it has supplied their memory.
 */
#include "res/bitmap_resource.h"

#include "win32.h"

#include "res/resource_table.h"

#include <cstdlib>
#include <cstring>
#include <span>

namespace platform::res {

namespace {
constexpr WORD kRtBitmap = 2;
} // namespace

HANDLE LoadBitmapResource(LPCSTR name, UINT flags)
{
    if (!name || (flags & LR_LOADFROMFILE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD error = 0;
    const Resource *resource = ResourceTable::Executable().Find(ResourceKey::FromArgument(name),
                                                                ResourceKey::Ordinal(kRtBitmap), error);
    if (!resource) {
        SetLastError(error);
        return nullptr;
    }
    const std::span<const BYTE> bytes = resource->bytes;
    BITMAPINFOHEADER header{};
    if (bytes.size() < sizeof(header)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::memcpy(&header, bytes.data(), sizeof(header));
    // A negative height marks a top-down picture. Only the row count drops the sign; the header
    // passed on keeps it.
    const LONG rows = std::labs(header.biHeight);
    const bool knownDepth = header.biBitCount == 1 || header.biBitCount == 4 || header.biBitCount == 8 ||
                            header.biBitCount == 16 || header.biBitCount == 24 || header.biBitCount == 32;
    if (header.biSize < sizeof(header) || header.biSize > bytes.size() || header.biWidth <= 0 ||
        rows == 0 || !knownDepth || (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // A zero biClrUsed means a full table up to 8 bits, so 4 bits give 16 colours; at greater
    // depths it means no table.
    const std::size_t colours =
        header.biBitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount) : header.biClrUsed;
    // Bit-field masks lie at byte 40: after a 40-byte header, or inside a longer one.
    const bool bitFields = header.biCompression == BI_BITFIELDS;
    const std::size_t masksBytes = bitFields ? 3 * sizeof(DWORD) : 0;
    // With a 40-byte header and masks the colours start at 40 + 12 = 52; a longer header already
    // contains the masks, so they start at biSize.
    const std::size_t coloursAt = header.biSize + (header.biSize == sizeof(header) ? masksBytes : 0);
    const std::size_t pixelsAt = coloursAt + colours * sizeof(RGBQUAD);
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, which take 32 bytes.
    const std::size_t stride = (static_cast<std::size_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(rows);
    // pixelsAt is checked before it is subtracted, so the remainder cannot wrap.
    if (colours > 256 || sizeof(header) + masksBytes > bytes.size() || pixelsAt > bytes.size() ||
        pixelBytes > bytes.size() - pixelsAt) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }

    // CreateDIBSection reads the masks and colour table right after a 40-byte header; a
    // longer header is cut down to the fields it knows.
    std::vector<BYTE> info(sizeof(header) + masksBytes + colours * sizeof(RGBQUAD));
    // Must come after coloursAt, which needs the resource's own header size.
    header.biSize = sizeof(header);
    std::memcpy(info.data(), &header, sizeof(header));
    std::memcpy(info.data() + sizeof(header), bytes.data() + sizeof(header), masksBytes);
    std::memcpy(info.data() + sizeof(header) + masksBytes, bytes.data() + coloursAt, colours * sizeof(RGBQUAD));
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO *>(info.data()),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    // The section has the same width, depth and row order as the resource, so the rows can be
    // copied as one block.
    std::memcpy(bits, bytes.data() + pixelsAt, pixelBytes);
    return bitmap;
}

} // namespace platform::res
