// Pixel rows of any format the gdi area holds, and the copies between them.
#pragma once

#include "api/gdi.h"

#include <cstddef>

namespace platform::gdi {

// Rows addressed top-down whatever their order in memory.
struct PixelView {
    BYTE *top = nullptr;       // first byte of the top row
    std::ptrdiff_t pitch = 0;  // from one row to the one below; negative for bottom-up memory
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;     // 1, 4, 8 (through colours), 16 (5-5-5), 24, 32
    const RGBQUAD *colours = nullptr;
    int colourCount = 0;
    // Set for a monochrome device bitmap being written: a pixel becomes 1 (white) when
    // it equals this colour and 0 otherwise.
    bool monoByBackground = false;
    COLORREF monoBackground = 0;

    BYTE *Row(int y) const { return top + y * pitch; }
};

COLORREF ReadPixel(const PixelView &view, int x, int y);
void WritePixel(const PixelView &view, int x, int y, COLORREF colour);

// Copies a w x h block; both areas lie inside their views. The two may share memory.
void CopyBlock(const PixelView &destination, int dx, int dy, const PixelView &source, int sx,
               int sy, int w, int h);

// One axis of a stretched copy: destination pixel i of n covers source pixels
// [first, last) of m (a single sample when enlarging), mirrored when asked.
struct StretchAxis {
    int destinationStart; // first destination pixel of the whole (unclipped) rectangle
    int destinationCount;
    int sourceStart;      // first source pixel of the whole source rectangle
    int sourceCount;
    bool mirrored;
};

// Stretches the source rectangle described by the two axes onto the destination,
// changing only destination pixels inside `area` (destination coordinates, already
// inside the view). Source pixels outside the source view are left out. `mode` is a
// stretch mode: COLORONCOLOR samples one pixel, BLACKONWHITE and WHITEONBLACK combine
// the pixels a shrink drops with AND and OR, HALFTONE averages them.
void StretchBlock(const PixelView &destination, const RECT &area, const PixelView &source,
                  const StretchAxis &x, const StretchAxis &y, int mode);

} // namespace platform::gdi
