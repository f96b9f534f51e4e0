// Device contexts that draw into pixel memory owned by another part of the layer: the
// screen's framebuffer (window device contexts, user area) and printer pages (printing).
#pragma once

#include "api/types.h"

#include <vector>

namespace platform::gdi {

// Pixel memory a device context can draw into. Rows run top-down.
struct PixelSurface {
    BYTE *pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;        // bytes from one row to the next
    int bitsPerPixel = 32; // 32: blue, green, red, unused; 24: blue, green, red
};

// A device context whose drawing lands on the surface with its own (0, 0) at `origin`
// (surface coordinates) and nothing drawn outside the union of `clip` (surface
// coordinates). Deleted with DeleteDC or ReleaseDC like any other.
HDC CreateSurfaceDC(const PixelSurface &surface, POINT origin, std::vector<RECT> clip);

// Moves an existing surface device context (its window moved, was covered or uncovered).
void SetSurfaceDCPlacement(HDC dc, POINT origin, std::vector<RECT> clip);

} // namespace platform::gdi
