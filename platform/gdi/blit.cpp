// Block copies between device contexts, stretched copies from packed DIBs, and filling
// with a brush.
#include "gdi/objects.h"

#include "win32.h"

#include <algorithm>
#include <cstdlib>

using namespace platform::gdi;

namespace {

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap. A miss
// gives all zeroes instead of a rectangle whose left lies beyond its right, and Empty recognises
// that result.
RECT Intersect(const RECT &a, const RECT &b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom)
        r = RECT{0, 0, 0, 0};
    return r;
}

bool Empty(const RECT &r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// Makes a rectangle given by a corner and signed extents run left to right and top
// to bottom.
void Normalise(int &start, int &extent)
{
    // A start of 10 with an extent of -4 becomes start 6 and extent 4, which covers pixels 6 to 9.
    if (extent < 0) {
        start += extent;
        extent = -extent;
    }
}

// A packed DIB as StretchDIBits receives it, seen as top-down rows.
bool DibView(const BITMAPINFO *info, const void *bits, UINT usage, PixelView &view)
{
    const BITMAPINFOHEADER &header = info->bmiHeader;
    const int count = header.biBitCount;
    const bool validBits = count == 1 || count == 4 || count == 8 || count == 16 || count == 24 ||
                           count == 32;
    // Refuses what a PixelView is not set up for here: compressed data, odd depths, headers
    // shorter than BITMAPINFOHEADER. DIB_PAL_COLORS passes only above 8 bits, where no colour
    // table is read and the usage makes no difference.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0 ||
        !validBits || header.biCompression != BI_RGB ||
        !(usage == DIB_RGB_COLORS || (usage == DIB_PAL_COLORS && count > 8)))
        return false;
    const int height = std::abs(header.biHeight);
    // Rows are padded to four bytes. A row of 3 pixels at 24 bits has 72 bits, and (72 + 31) / 32
    // * 4 gives 12 bytes.
    const std::ptrdiff_t stride = (std::ptrdiff_t(header.biWidth) * count + 31) / 32 * 4;
    // The cast drops const because the view's pointer is writable. The view must therefore serve
    // only as a source, which is how StretchDIBits uses it.
    auto *first = static_cast<BYTE *>(const_cast<void *>(bits));
    view = PixelView{};
    view.width = header.biWidth;
    view.height = height;
    view.bitsPerPixel = count;
    // A positive biHeight means the last stored row is the picture's top. With 3 rows the view
    // starts at first + 2 * stride and steps by -stride, so callers can count rows downwards
    // whichever way they are stored.
    view.top = header.biHeight > 0 ? first + stride * (height - 1) : first;
    view.pitch = header.biHeight > 0 ? -stride : stride;
    if (count <= 8) {
        // The table starts biSize bytes in, not sizeof(BITMAPINFOHEADER), so longer headers are
        // stepped over. The view points into the caller's memory and is good only as long as that
        // is.
        view.colours = reinterpret_cast<const RGBQUAD *>(reinterpret_cast<const BYTE *>(info) +
                                                         header.biSize);
        view.colourCount = 1 << count;
        // biClrUsed can only shorten the table. Pixels with an index past its end are then read as
        // black by TableColour instead of from whatever follows the table.
        if (header.biClrUsed != 0 && header.biClrUsed < static_cast<DWORD>(view.colourCount))
            view.colourCount = static_cast<int>(header.biClrUsed);
    }
    return true;
}

} // namespace

// Checks both handles, then the raster operation, and only then looks for pixels. The table's lock
// is held to the end because both DrawTargets point into objects the table owns.
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    const DeviceContext *destinationDC = table.Find<DeviceContext>(hdc);
    const DeviceContext *sourceDC = table.Find<DeviceContext>(hdcSrc);
    if (destinationDC == nullptr || sourceDC == nullptr) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (rop != SRCCOPY) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Negative extents name the same rectangles from their other corners.
    if (cx < 0) {
        // The source corner moves by the same amount as the destination corner, so each pixel
        // keeps its partner and nothing is mirrored.
        x += cx;
        x1 += cx;
        cx = -cx;
    }
    if (cy < 0) {
        y += cy;
        y1 += cy;
        cy = -cy;
    }
    DrawTarget destination, source;
    // A device context without pixels is not an error: the call succeeds and draws nothing.
    if (!TargetOf(table, *destinationDC, destination) || !TargetOf(table, *sourceDC, source))
        return TRUE;

    // Between colour and monochrome device bitmaps the device contexts' colours decide:
    // source bits 0 and 1 become the destination's text and background colours, and a
    // source pixel of its background colour becomes white in a monochrome destination.
    RGBQUAD monoColours[2];
    if (source.monochrome && !destination.monochrome) {
        // RGBQUAD stores blue first, hence the order of the initialiser below. monoColours is
        // declared outside the branch because source.view keeps a pointer to it until the last
        // CopyBlock.
        const COLORREF colours[2] = {destinationDC->textColour, destinationDC->backColour};
        for (int i = 0; i < 2; ++i)
            monoColours[i] = RGBQUAD{GetBValue(colours[i]), GetGValue(colours[i]),
                                     GetRValue(colours[i]), 0};
        source.view.colours = monoColours;
        source.view.colourCount = 2;
    } else if (destination.monochrome && !source.monochrome) {
        // Makes NearestIndex compare with the source's background colour instead of searching the
        // destination's table. Only an exact match becomes bit 1.
        destination.view.monoByBackground = true;
        destination.view.monoBackground = sourceDC->backColour;
    }

    // The destination rectangle, in the destination view, limited to what the source has.
    const int sx = x1 + source.origin.x;
    const int sy = y1 + source.origin.y;
    const int dx = x + destination.origin.x;
    const int dy = y + destination.origin.y;
    // Destination column d shows source column d - dx + sx, so source column 0 falls on dx - sx.
    // With dx 10, cx 20, sx -3 and a source 8 wide, columns 10 to 30 shrink to 13 to 21. CopyBlock
    // does no bounds checks and relies on this cut.
    RECT wanted{dx, dy, dx + cx, dy + cy};
    wanted = Intersect(wanted, RECT{dx - sx, dy - sy, dx - sx + source.view.width,
                                    dy - sy + source.view.height});
    for (const RECT &area : destination.areas) {
        const RECT part = Intersect(wanted, area);
        if (Empty(part))
            continue;
        CopyBlock(destination.view, part.left, part.top, source.view, part.left - dx + sx,
                  part.top - dy + sy, part.right - part.left, part.bottom - part.top);
        // The callback runs with the table's lock held. The mutex is not recursive, so the
        // callback must not call anything that takes the lock again.
        destination.Drawn(part);
    }
    return TRUE;
}

// Views the DIB as top-down rows, turns the signed extents into positive ones plus mirror flags,
// and then handles each clip area by a plain copy or by stretching. Zero extents are refused,
// which also keeps SpanOf from dividing by zero.
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void *lpBits,
                         const BITMAPINFO *lpbmi, UINT iUsage, DWORD rop)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    const DeviceContext *dc = table.Find<DeviceContext>(hdc);
    if (dc == nullptr) {
        SetError(ERROR_INVALID_HANDLE);
        return 0;
    }
    PixelView source;
    if (lpBits == nullptr || lpbmi == nullptr || rop != SRCCOPY || DestWidth == 0 ||
        DestHeight == 0 || SrcWidth == 0 || SrcHeight == 0 ||
        !DibView(lpbmi, lpBits, iUsage, source)) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // This value and the two mirror flags depend on the signs the caller passed, so they must be
    // taken before Normalise removes them.
    const int scanLines = SrcHeight;
    // Extents of opposite signs mirror the picture along that axis.
    const bool mirrorX = (SrcWidth < 0) != (DestWidth < 0);
    const bool mirrorY = (SrcHeight < 0) != (DestHeight < 0);
    Normalise(xDest, DestWidth);
    Normalise(yDest, DestHeight);
    Normalise(xSrc, SrcWidth);
    // The formula for sourceTop below needs the normalised values. In a bottom-up DIB of 10 rows,
    // ySrc 2 with SrcHeight 3 gives 10 - 2 - 3 = 5, so rows 5 to 7 of the view are used.
    Normalise(ySrc, SrcHeight);
    // The source origin of a bottom-up DIB is its lower-left corner: ySrc counts rows up
    // from the bottom, so the rectangle's top row is that many rows above the last.
    const int sourceTop = lpbmi->bmiHeader.biHeight > 0 ? source.height - ySrc - SrcHeight : ySrc;

    DrawTarget destination;
    if (!TargetOf(table, *dc, destination))
        return scanLines;
    const int dx = xDest + destination.origin.x;
    const int dy = yDest + destination.origin.y;
    const RECT wanted{dx, dy, dx + DestWidth, dy + DestHeight};
    // Equal sizes without mirroring need no sampling, so CopyBlock can move whole rows where the
    // formats allow.
    const bool oneToOne = SrcWidth == DestWidth && SrcHeight == DestHeight && !mirrorX && !mirrorY;
    for (const RECT &area : destination.areas) {
        // Only the one-to-one path is cut to the source's bounds as well, since CopyBlock reads
        // whatever it is told to. StretchBlock skips source pixels outside the picture by itself.
        RECT part = Intersect(wanted, area);
        if (oneToOne)
            part = Intersect(part, RECT{dx - xSrc, dy - sourceTop, dx - xSrc + source.width,
                                        dy - sourceTop + source.height});
        if (Empty(part))
            continue;
        if (oneToOne)
            CopyBlock(destination.view, part.left, part.top, source, part.left - dx + xSrc,
                      part.top - dy + sourceTop, part.right - part.left, part.bottom - part.top);
        else
            StretchBlock(destination.view, part, source,
                         StretchAxis{dx, DestWidth, xSrc, SrcWidth, mirrorX},
                         StretchAxis{dy, DestHeight, sourceTop, SrcHeight, mirrorY},
                         dc->stretchMode);
        destination.Drawn(part);
    }
    return scanLines;
}

namespace platform::gdi {

// Returns false only for a handle that is not a device context or not a brush, and sets no error
// code. A null brush or a device context without pixels counts as success with nothing drawn.
bool FillDCRect(HDC hdc, const RECT &rect, HBRUSH brush)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    const DeviceContext *dc = table.Find<DeviceContext>(hdc);
    const Brush *paint = table.Find<Brush>(brush);
    if (dc == nullptr || paint == nullptr)
        return false;
    DrawTarget target;
    if (paint->style == BS_NULL || !TargetOf(table, *dc, target))
        return true;
    // The rectangle comes in device context coordinates while the areas are in view coordinates,
    // so it has to be shifted before the two are intersected.
    const RECT wanted{rect.left + target.origin.x, rect.top + target.origin.y,
                      rect.right + target.origin.x, rect.bottom + target.origin.y};
    for (const RECT &area : target.areas) {
        const RECT part = Intersect(wanted, area);
        if (Empty(part))
            continue;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                WritePixel(target.view, x, y, paint->colour);
        target.Drawn(part);
    }
    return true;
}

} // namespace platform::gdi
