// How the framebuffer is shown in a desktop window of any size: scaled by one factor both
// ways so that the whole picture fits, centred, with black bars beside it or above and
// below it; and how positions map between the window and the framebuffer.
//
// The filter is bilinear in fixed point, separable and exactly reproducible: output pixel x
// of a picture D pixels wide samples the source (S pixels) at
//     p = max(0, ((2x + 1) * S * 256 - D * 256) div (2D)), at most (S - 1) * 256,
// i.e. at (x + 0.5) * S / D - 0.5 in 1/256 pixel, between source pixels i = p div 256 and
// min(i + 1, S - 1) with weight w = p mod 256 for the second. Each channel is blended
// first along rows, then along columns, each time as (a * (256 - w) + b * w + 128) div 256.
// At one window pixel per framebuffer pixel every weight is 0 and pixels are copied.
#pragma once

#include "api/types.h"

#include <cstdint>
#include <vector>

namespace platform::sdl {

// One direction of the scaling: source positions against output positions.
class ScalingAxis {
public:
    ScalingAxis(int sourceSize, int outputOffset, int outputSize);

    int Offset() const { return m_offset; }
    int Size() const { return m_size; }
    bool IsExact() const { return m_size == m_sourceSize; }
    // Source pixel and weight sampled by an output pixel (relative to the picture).
    int Index(int output) const { return m_taps[static_cast<std::size_t>(output)].index; }
    int Next(int output) const { return m_taps[static_cast<std::size_t>(output)].next; }
    int Weight(int output) const { return m_taps[static_cast<std::size_t>(output)].weight; }

    // The output span [first, last) (window coordinates) whose pixels read any source
    // pixel in [begin, end); empty when the span is.
    void OutputSpan(int begin, int end, int &first, int &last) const;
    // The source pixel whose area holds the centre of a window pixel, clamped.
    int SourceAt(int window) const;
    // The window pixel at the centre of a source pixel.
    int WindowAt(int source) const;
    // The first window pixel that maps to source pixel `edge` or later.
    int WindowEdge(int edge) const;

private:
    struct Tap {
        int index;
        int next;
        int weight;
    };
    int m_sourceSize;
    int m_offset;
    int m_size;
    std::vector<Tap> m_taps;
};

class ScreenScaling {
public:
    // The framebuffer's size and the window's.
    ScreenScaling(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight);

    int WindowWidth() const { return m_windowWidth; }
    int WindowHeight() const { return m_windowHeight; }
    // Where the picture stands in the window; the rest are the bars.
    RECT Picture() const;
    // The window pixels that a change of a framebuffer area may alter.
    RECT WindowArea(const RECT &changed) const;
    // Fills `area` of the window's pixels (within Picture(); 0x00RRGGBB words, `pitch`
    // bytes a row) from the framebuffer's (same format, `sourceWidth` a row).
    void Scale(const std::uint32_t *source, std::uint32_t *window, int pitch, const RECT &area) const;

    // The framebuffer pixel under a window pixel, clamped into the framebuffer.
    POINT ScreenPoint(POINT window) const;
    // The window pixel at the centre of a framebuffer pixel.
    POINT WindowPoint(POINT screen) const;
    // The window pixels that map into a framebuffer rectangle.
    RECT WindowRect(const RECT &screen) const;

private:
    // The picture's size in the window: as large as the window allows with the source's
    // proportions.
    struct Fit {
        int width;
        int height;
    };
    static Fit FitInto(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight);
    ScreenScaling(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight, Fit fit);

    int m_sourceWidth;
    int m_windowWidth;
    int m_windowHeight;
    ScalingAxis m_columns;
    ScalingAxis m_rows;
};

} // namespace platform::sdl
