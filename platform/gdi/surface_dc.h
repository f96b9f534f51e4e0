// Device contexts that draw into pixel memory owned by another part of the layer: the
// screen's framebuffer (window device contexts, user area) and printer pages (printing).
#pragma once

#include "api/gdi.h"

#include <functional>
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

// What GetDeviceCaps reports for a surface device context. Zero sizes stand for the
// surface's own width and height; HORZSIZE and VERTSIZE follow from the resolution.
struct SurfaceDevice {
    int technology = DT_RASDISPLAY;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int physicalWidth = 0;  // PHYSICALWIDTH: the whole sheet, in device pixels
    int physicalHeight = 0;
    int physicalOffsetX = 0; // where the surface starts on the sheet
    int physicalOffsetY = 0;
};

// A device context whose drawing lands on the surface with its own (0, 0) at `origin`
// (surface coordinates) and nothing drawn outside the union of `clip` (surface
// coordinates; an empty list draws nothing). Deleted with DeleteDC (a window's
// ReleaseDC deletes it that way too); `onDelete`, when given, runs once as it is deleted,
// outside the layer's drawing lock. `onDraw`, when given, hears of every rectangle
// (surface coordinates) a drawing call changes, under the drawing lock, so it must not
// call back into drawing. The surface memory must outlive the device context or be
// replaced with SetSurfaceDCSurface first.
HDC CreateSurfaceDC(const PixelSurface &surface, POINT origin, std::vector<RECT> clip,
                    const SurfaceDevice &device = {}, std::function<void()> onDelete = {},
                    std::function<void(const RECT &)> onDraw = {});

// Moves an existing surface device context (its window moved, was covered or uncovered).
void SetSurfaceDCPlacement(HDC dc, POINT origin, std::vector<RECT> clip);

// Points an existing surface device context at other pixel memory (a printer's next
// page), keeping its placement, device description and drawing state.
void SetSurfaceDCSurface(HDC dc, const PixelSurface &surface);

// Fills a rectangle (device context coordinates, right and bottom exclusive) with a
// brush, within the device context's clip, as FillRect draws: a hollow brush paints
// nothing. Returns false for an unknown device context or brush.
bool FillDCRect(HDC dc, const RECT &rect, HBRUSH brush);

} // namespace platform::gdi
