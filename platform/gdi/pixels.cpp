/*
 * Reads, writes, copies and stretches pixels between pictures of different depths, each described
 * by a PixelView. ReadPixel and WritePixel translate a stored pixel to and from COLORREF, the
 * common ground for formats that differ; CopyBlock takes shorter ways where formats or colour
 * tables match. StretchBlock works back from the destination: SpanOf finds the source pixels under
 * each column and row, and the mode decides how they merge. Both block routines first copy the
 * source aside if the pictures may share memory. Neither checks destination bounds, so callers
 * pass rectangles already clipped.
 */
#include "gdi/pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::gdi {
namespace {

COLORREF FromQuad(const RGBQUAD &quad)
{
    return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
}

COLORREF TableColour(const PixelView &view, int index)
{
    // An index past the table reads as black, since a DIB may supply fewer colours than its depth
    // allows.
    return index < view.colourCount ? FromQuad(view.colours[index]) : 0;
}

int Distance(COLORREF a, COLORREF b)
{
    const int r = int(GetRValue(a)) - int(GetRValue(b));
    const int g = int(GetGValue(a)) - int(GetGValue(b));
    const int bl = int(GetBValue(a)) - int(GetBValue(b));
    // At most 3 * 255 * 255 = 195075, well below the 1 << 30 that NearestIndex starts from, so the
    // first table entry is always accepted.
    return r * r + g * g + bl * bl;
}

// The colour-table entry a colour is written as: the nearest one.
int NearestIndex(const PixelView &view, COLORREF colour)
{
    if (view.monoByBackground)
        return colour == view.monoBackground ? 1 : 0;
    // Ties keep the lower index, an exact match ends the search, and an empty table gives 0. With
    // a table of black and white, RGB(200, 200, 200) is 120000 from black and 9075 from white, so
    // it is written as index 1.
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < view.colourCount && bestDistance != 0; ++i) {
        const int distance = Distance(colour, FromQuad(view.colours[i]));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

BYTE Expand5(unsigned value)
{
    // Repeating the top bits in the low ones spreads 0 to 31 over the full range: 31 becomes 248 |
    // 7 = 255, where a plain shift would stop at 248.
    return static_cast<BYTE>((value << 3) | (value >> 2));
}

bool SameFormat(const PixelView &a, const PixelView &b)
{
    // Depths of 8 bits and below are left out because their bytes mean nothing without a colour
    // table; SameTable deals with those.
    return a.bitsPerPixel == b.bitsPerPixel && a.bitsPerPixel >= 16;
}

// Both hold colour-table indices into the same table, so indices copy as they are.
bool SameTable(const PixelView &destination, const PixelView &source)
{
    // The counts must agree before memcmp runs, or it could read past the shorter table. With
    // monoByBackground set, the index depends on the colour and not on the table, so copying
    // indices would be wrong.
    if (destination.bitsPerPixel != source.bitsPerPixel || source.bitsPerPixel > 8 ||
        destination.monoByBackground || destination.colourCount != source.colourCount)
        return false;
    return destination.colours == source.colours ||
           std::memcmp(destination.colours, source.colours,
                       sizeof(RGBQUAD) * static_cast<std::size_t>(source.colourCount)) == 0;
}

int ReadIndex(const BYTE *row, int bits, int x)
{
    if (bits == 8)
        return row[x];
    if (bits == 4)
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    // The leftmost pixel sits in the highest bit. For x = 10 this reads byte 1 and shifts right by
    // 7 - 2 = 5.
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

void WriteIndex(BYTE *row, int bits, int x, int index)
{
    if (bits == 8) {
        row[x] = static_cast<BYTE>(index);
    } else if (bits == 4) {
        // Two pixels share the byte, so the other half is kept. index must fit in four bits, or it
        // would spill into that neighbour at odd x.
        BYTE &cell = row[x >> 1];
        cell = (x & 1) ? static_cast<BYTE>((cell & 0xF0) | index)
                       : static_cast<BYTE>((cell & 0x0F) | (index << 4));
    } else {
        const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] = index ? static_cast<BYTE>(row[x >> 3] | bit) : static_cast<BYTE>(row[x >> 3] & ~bit);
    }
}

// A private copy of a block, so that a copy within one picture reads the old pixels.
struct BlockCopy {
    // view points into bytes, so it is good only as long as this object lives.
    std::vector<BYTE> bytes;
    PixelView view;

    BlockCopy(const PixelView &source, int sx, int sy, int w, int h)
    {
        // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, which gives a pitch of
        // 16.
        const std::ptrdiff_t pitch = ((std::ptrdiff_t(w) * source.bitsPerPixel + 31) / 32) * 4;
        bytes.resize(static_cast<std::size_t>(pitch * h));
        view = source;
        view.top = bytes.data();
        view.pitch = pitch;
        view.width = w;
        view.height = h;
        // Cleared so that SameTable accepts the pair and palette indices are copied unchanged. The
        // fresh buffer cannot overlap the source, so the CopyBlock call below does not make
        // another copy.
        view.monoByBackground = false;
        CopyBlock(view, 0, 0, source, sx, sy, w, h);
    }
};

bool SharesMemory(const PixelView &a, const PixelView &b)
{
    // With a negative pitch the last row has the lowest address, so the ends swap. The ranges
    // cover whole pictures, not the blocks in use, so two separate blocks of one bitmap count as
    // shared too.
    auto range = [](const PixelView &v) {
        const BYTE *first = v.pitch >= 0 ? v.top : v.Row(v.height - 1);
        const BYTE *last = (v.pitch >= 0 ? v.Row(v.height - 1) : v.top) + std::abs(v.pitch);
        return std::pair{first, last};
    };
    const auto [a0, a1] = range(a);
    const auto [b0, b1] = range(b);
    return a0 < b1 && b0 < a1;
}

COLORREF Combine(int mode, COLORREF sum, COLORREF colour, bool first)
{
    // The first pixel replaces the initial 0; combining it with AND would leave every result
    // black.
    if (first)
        return colour;
    return mode == WHITEONBLACK ? (sum | colour) : (sum & colour);
}

} // namespace

COLORREF ReadPixel(const PixelView &view, int x, int y)
{
    const BYTE *row = view.Row(y);
    switch (view.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        return TableColour(view, ReadIndex(row, view.bitsPerPixel, x));
    case 16: {
        // Little-endian 5-5-5 with red in bits 10 to 14; the top bit is ignored.
        const unsigned value = row[2 * x] | (row[2 * x + 1] << 8);
        return RGB(Expand5((value >> 10) & 31), Expand5((value >> 5) & 31), Expand5(value & 31));
    }
    case 24:
        return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default:
        return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

void WritePixel(const PixelView &view, int x, int y, COLORREF colour)
{
    BYTE *row = view.Row(y);
    switch (view.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        WriteIndex(row, view.bitsPerPixel, x, NearestIndex(view, colour));
        break;
    case 16: {
        // The low three bits of each channel are dropped, so 255 survives a round trip through
        // Expand5 but 200 comes back as 206.
        const unsigned value = ((GetRValue(colour) >> 3) << 10) | ((GetGValue(colour) >> 3) << 5) |
                               (GetBValue(colour) >> 3);
        row[2 * x] = static_cast<BYTE>(value);
        row[2 * x + 1] = static_cast<BYTE>(value >> 8);
        break;
    }
    case 24:
        row[3 * x] = GetBValue(colour);
        row[3 * x + 1] = GetGValue(colour);
        row[3 * x + 2] = GetRValue(colour);
        break;
    default:
        row[4 * x] = GetBValue(colour);
        row[4 * x + 1] = GetGValue(colour);
        row[4 * x + 2] = GetRValue(colour);
        row[4 * x + 3] = 0;
        break;
    }
}

void CopyBlock(const PixelView &destination, int dx, int dy, const PixelView &source, int sx,
               int sy, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    // Copying downwards within a picture would overwrite rows still to be read, and pixel loops
    // could do the same within a row. Same-format copies with equal row numbers need no private
    // copy, because memmove copes with overlap inside a row.
    if (SharesMemory(destination, source) && !(SameFormat(destination, source) && sy == dy)) {
        const BlockCopy copy(source, sx, sy, w, h);
        CopyBlock(destination, dx, dy, copy.view, 0, 0, w, h);
        return;
    }
    const int from = source.bitsPerPixel;
    const int to = destination.bitsPerPixel;
    for (int row = 0; row < h; ++row) {
        const BYTE *in = source.Row(sy + row);
        BYTE *out = destination.Row(dy + row);
        if (SameFormat(destination, source)) {
            const int bytes = from / 8;
            std::memmove(out + dx * bytes, in + sx * bytes, static_cast<std::size_t>(w) * bytes);
        } else if (SameTable(destination, source)) {
            for (int i = 0; i < w; ++i)
                WriteIndex(out, to, dx + i, ReadIndex(in, from, sx + i));
        } else if (from == 24 && to == 32) {
            in += 3 * sx;
            out += 4 * dx;
            // One four-byte load and store per pixel; the row's last pixel is read
            // bytewise, as its fourth byte may lie past the source.
            for (int i = 0; i + 1 < w; ++i, in += 3, out += 4) {
                std::uint32_t pixel;
                std::memcpy(&pixel, in, 4);
                // The top byte loaded is the next pixel's blue, and the mask clears it. This
                // relies on little-endian order.
                pixel &= 0x00FFFFFF;
                std::memcpy(out, &pixel, 4);
            }
            // There is always a last pixel here, as w <= 0 returned at the start.
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 0;
        } else if (from == 32 && to == 24) {
            in += 4 * sx;
            out += 3 * dx;
            for (int i = 0; i < w; ++i, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        } else {
            // Any other pair of formats goes through COLORREF, one pixel at a time.
            for (int i = 0; i < w; ++i)
                WritePixel(destination, dx + i, dy + row, ReadPixel(source, sx + i, sy + row));
        }
    }
}

namespace {

struct Span {
    int first;
    int last; // exclusive
};

// The source pixels (relative to the source rectangle) under destination pixel i.
Span SpanOf(const StretchAxis &axis, int i)
{
    // 64-bit values keep the products below from overflowing with large extents. Both counts must
    // be positive, which StretchDIBits ensures.
    const std::int64_t n = axis.destinationCount;
    const std::int64_t m = axis.sourceCount;
    Span span;
    if (m > n) {
        // When shrinking, the spans meet without gap or overlap, so each source pixel is used
        // once. 5 pixels onto 2 give 0 to 2 and 2 to 5, ends exclusive.
        span = {int(i * m / n), int((i + 1) * m / n)};
    } else {
        // When enlarging or keeping the size, takes the source pixel under the destination pixel's
        // centre. 2 pixels onto 4 give samples 0, 0, 1, 1.
        const int sample = int((2 * std::int64_t(i) + 1) * m / (2 * n));
        span = {sample, sample + 1};
    }
    // Mirroring is relative to the source rectangle, so it has to come before sourceStart is
    // added. Out of 5 pixels, the span 0 to 2 becomes 3 to 5.
    if (axis.mirrored)
        span = {int(m) - span.last, int(m) - span.first};
    span.first += axis.sourceStart;
    span.last += axis.sourceStart;
    return span;
}

int Centre(const Span &span)
{
    // The span 2 to 5 gives 3, and a span of one pixel gives that pixel.
    return span.first + (span.last - span.first) / 2;
}

} // namespace

void StretchBlock(const PixelView &destination, const RECT &area, const PixelView &source,
                  const StretchAxis &x, const StretchAxis &y, int mode)
{
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // The copy takes in the whole source, so the axes' source coordinates still fit it. It has its
    // own memory, so the inner call does not come back here.
    if (SharesMemory(destination, source)) {
        const BlockCopy copy(source, 0, 0, source.width, source.height);
        StretchBlock(destination, area, copy.view, x, y, mode);
        return;
    }
    // The horizontal spans are the same for each row, so they are worked out once.
    std::vector<Span> columns;
    columns.reserve(static_cast<std::size_t>(area.right - area.left));
    for (int dx = area.left; dx < area.right; ++dx)
        columns.push_back(SpanOf(x, dx - x.destinationStart));

    for (int dy = area.top; dy < area.bottom; ++dy) {
        const Span rows = SpanOf(y, dy - y.destinationStart);
        for (int dx = area.left; dx < area.right; ++dx) {
            const Span &cols = columns[static_cast<std::size_t>(dx - area.left)];
            // COLORONCOLOR takes a single sample even when shrinking. Where both spans are one
            // pixel there is nothing to merge, so the other modes share this shorter way.
            if (mode == COLORONCOLOR || (cols.last - cols.first == 1 && rows.last - rows.first == 1)) {
                const int sx = Centre(cols);
                const int sy = Centre(rows);
                // Destination pixels whose sample lies outside the source keep their old contents.
                if (sx >= 0 && sx < source.width && sy >= 0 && sy < source.height)
                    WritePixel(destination, dx, dy, ReadPixel(source, sx, sy));
                continue;
            }
            // Only the part of the span inside the source is merged, so an average at the edge is
            // taken over the pixels that exist. If nothing is left the pixel is skipped, which
            // also keeps count above zero for the division below.
            const int x0 = std::max(cols.first, 0), x1 = std::min(cols.last, source.width);
            const int y0 = std::max(rows.first, 0), y1 = std::min(rows.last, source.height);
            if (x0 >= x1 || y0 >= y1)
                continue;
            COLORREF combined = 0;
            unsigned red = 0, green = 0, blue = 0, count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const COLORREF colour = ReadPixel(source, sx, sy);
                    if (mode == HALFTONE) {
                        red += GetRValue(colour);
                        green += GetGValue(colour);
                        blue += GetBValue(colour);
                    } else {
                        combined = Combine(mode, combined, colour, count == 0);
                    }
                    ++count;
                }
            }
            if (mode == HALFTONE)
                combined = RGB(red / count, green / count, blue / count);
            WritePixel(destination, dx, dy, combined);
        }
    }
}

} // namespace platform::gdi
