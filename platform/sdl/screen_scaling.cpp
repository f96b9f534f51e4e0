/*
 * Scales the source picture into a window, keeping its proportions and centring it, and converts
 * positions between the two. ScreenScaling fits the picture and gives one ScalingAxis to the
 * columns and one to the rows. Each axis works out in advance which two source pixels an output
 * pixel blends, and in what proportion. Scale reads those tables to draw, and WindowArea searches
 * them for the output that a change touches. Pointer mapping uses pixel centres instead, without
 * blending. Source sizes must be positive, since they are divided by.
 */
#include "sdl/screen_scaling.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

namespace {

// One channel pair at a time: red and blue share a word in two 16-bit lanes, which
// the products (at most 255 * 256 + 128) never overflow.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight)
{
    // Weight 0 returns the pixel whole, top byte included; a blended pixel has a top byte of 0.
    if (weight == 0)
        return a;
    const auto w = static_cast<std::uint32_t>(weight);
    // Adding 0x80 in each lane rounds to nearest, and the final mask removes red's fraction bits,
    // which the shift leaves between the channels. Blending 0 with 255 at weight 128 gives (32640
    // + 128) >> 8 = 128.
    const std::uint32_t redBlue = (((a & 0xFF00FFu) * (256u - w) + (b & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t green = ((((a >> 8) & 0xFFu) * (256u - w) + ((b >> 8) & 0xFFu) * w + 0x80u) >> 8) & 0xFFu;
    return redBlue | (green << 8);
}

} // namespace

ScalingAxis::ScalingAxis(int sourceSize, int outputOffset, int outputSize)
    : m_sourceSize(sourceSize), m_offset(outputOffset), m_size(std::max(outputSize, 0))
{
    m_taps.reserve(static_cast<std::size_t>(m_size));
    const long long source = sourceSize;
    const long long output = m_size;
    const long long last = (source - 1) * 256;
    for (long long x = 0; x < output; ++x) {
        // The centre of output pixel x, mapped to the source in 1/256 pixel steps. From 1024 to
        // 2048, x = 1 gives 64, a quarter of the way from pixel 0 to pixel 1. At equal sizes it
        // gives exactly 256 * x, so nothing is blended.
        const long long numerator = (2 * x + 1) * source * 256 - output * 256;
        // Outer output centres can fall before the first source centre or past the last one; both
        // are clamped to the edge pixel.
        const long long position = std::min(numerator <= 0 ? 0 : numerator / (2 * output), last);
        const int index = static_cast<int>(position / 256);
        // The second pixel is clamped too, so the last tap never points past the source.
        m_taps.push_back(Tap{index, std::min(index + 1, sourceSize - 1), static_cast<int>(position % 256)});
    }
}

void ScalingAxis::OutputSpan(int begin, int end, int &first, int &last) const
{
    // An empty change or an empty axis yields an empty span.
    first = last = m_offset;
    if (begin >= end || m_taps.empty())
        return;
    // Output pixels read source pixels in order, so those that read [begin, end) are one
    // run: from the first whose second pixel (if weighted) or first is at begin or later,
    // to the last whose first is before end.
    const auto reads = [begin](const Tap &tap) { return tap.index >= begin || (tap.weight != 0 && tap.next >= begin); };
    // Doubling 1024 to 2048 at offset 0, a change of source pixel 10 alone gives the span 19 to 23
    // (end excluded), as pixels 19 and 22 blend it in from either side. In a strong reduction some
    // source pixels are read by no output pixel, and the span is then empty.
    const auto from = std::find_if(m_taps.begin(), m_taps.end(), reads);
    const auto to = std::partition_point(from, m_taps.end(), [end](const Tap &tap) { return tap.index < end; });
    first = m_offset + static_cast<int>(from - m_taps.begin());
    last = std::max(first, m_offset + static_cast<int>(to - m_taps.begin()));
}

int ScalingAxis::SourceAt(int window) const
{
    // Guards the division below when the picture has no size.
    if (m_size == 0)
        return 0;
    const long long relative = window - m_offset;
    if (relative < 0)
        return 0;
    // Takes the source pixel under the window pixel's centre. Doubled from 1024 to 2048, pixel 5
    // gives 11 * 1024 / 4096 = 2. Positions beyond the picture end at the last source pixel.
    const long long source = (2 * relative + 1) * m_sourceSize / (2LL * m_size);
    return static_cast<int>(std::min<long long>(source, m_sourceSize - 1));
}

int ScalingAxis::WindowAt(int source) const
{
    // The window pixel holding the source pixel's centre, not clamped. When enlarging, SourceAt
    // leads back to the same source pixel; when halving 1024 to 512, source 6 goes to window 3,
    // which reads back as 7.
    return m_offset + static_cast<int>((2LL * source + 1) * m_size / (2LL * m_sourceSize));
}

int ScalingAxis::WindowEdge(int edge) const
{
    // The first window pixel whose centre lies at or past the edge.
    const long long doubled = 2LL * edge * m_size - m_sourceSize;
    // The division below rounds up correctly only for positive values, so edges at or before the
    // first centre stop at the picture's start.
    if (doubled <= 0)
        return m_offset;
    return m_offset + static_cast<int>((doubled + 2LL * m_sourceSize - 1) / (2LL * m_sourceSize));
}

// Negative window sizes count as 0. Delegating lets the fit be computed once, before both axes are
// built from it.
ScreenScaling::ScreenScaling(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight)
    : ScreenScaling(sourceWidth, sourceHeight, std::max(windowWidth, 0), std::max(windowHeight, 0),
                    FitInto(sourceWidth, sourceHeight, std::max(windowWidth, 0), std::max(windowHeight, 0)))
{
}

// Half of the spare space goes before the picture; an odd pixel is left on the right or at the
// bottom.
ScreenScaling::ScreenScaling(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight, Fit fit)
    : m_sourceWidth(sourceWidth), m_windowWidth(windowWidth), m_windowHeight(windowHeight),
      m_columns(sourceWidth, (windowWidth - fit.width) / 2, fit.width),
      m_rows(sourceHeight, (windowHeight - fit.height) / 2, fit.height)
{
}

ScreenScaling::Fit ScreenScaling::FitInto(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight)
{
    // Comparing cross products avoids rounding the ratios. For 1024 x 768 in 1920 x 1080, 1474560
    // exceeds 1105920, so height limits: the picture is 1440 x 1080, with 240 pixels on either
    // side. The divisions round down, so the picture never outgrows the window.
    const long long widthLimited = static_cast<long long>(windowWidth) * sourceHeight;
    const long long heightLimited = static_cast<long long>(windowHeight) * sourceWidth;
    if (widthLimited <= heightLimited)
        return Fit{windowWidth, static_cast<int>(widthLimited / sourceWidth)};
    return Fit{static_cast<int>(heightLimited / sourceHeight), windowHeight};
}

RECT ScreenScaling::Picture() const
{
    return RECT{m_columns.Offset(), m_rows.Offset(), m_columns.Offset() + m_columns.Size(),
                m_rows.Offset() + m_rows.Size()};
}

RECT ScreenScaling::WindowArea(const RECT &changed) const
{
    RECT area{};
    // Uses the blend tables rather than WindowEdge, because blended pixels just outside the scaled
    // edges also read the change and would keep old colours.
    m_columns.OutputSpan(changed.left, changed.right, area.left, area.right);
    m_rows.OutputSpan(changed.top, changed.bottom, area.top, area.bottom);
    return area;
}

void ScreenScaling::Scale(const std::uint32_t *source, std::uint32_t *window, int pitch, const RECT &area) const
{
    const RECT picture = Picture();
    // The tables cover only the picture, so the area is clipped to it before they are indexed.
    const int left = std::max(area.left, picture.left);
    const int right = std::min(area.right, picture.right);
    const int top = std::max(area.top, picture.top);
    const int bottom = std::min(area.bottom, picture.bottom);
    if (left >= right || top >= bottom)
        return;
    const auto rowOf = [source, this](int row) { return source + static_cast<std::size_t>(row) * m_sourceWidth; };
    for (int y = top; y < bottom; ++y) {
        // The pitch is in bytes and may exceed the visible row, so rows are stepped through a byte
        // pointer.
        auto *out = reinterpret_cast<std::uint32_t *>(reinterpret_cast<std::uint8_t *>(window) +
                                                      static_cast<std::size_t>(y) * pitch);
        const int row = y - picture.top;
        const std::uint32_t *upper = rowOf(m_rows.Index(row));
        // Plain copying is right only when neither axis blends and column n reads source pixel n.
        if (m_columns.IsExact() && m_rows.IsExact()) {
            std::memcpy(out + left, upper + (left - picture.left), static_cast<std::size_t>(right - left) * 4);
            continue;
        }
        const std::uint32_t *lower = rowOf(m_rows.Next(row));
        const int rowWeight = m_rows.Weight(row);
        for (int x = left; x < right; ++x) {
            const int column = x - picture.left;
            const int first = m_columns.Index(column);
            const int second = m_columns.Next(column);
            const int weight = m_columns.Weight(column);
            const std::uint32_t above = Blend(upper[first], upper[second], weight);
            // Blends across both rows first, then between them. With upper values 0 and 255 at
            // weight 64, above is 64; over a black lower row at row weight 128 the result is 32.
            // Row weight 0 skips the lower row.
            out[x] = rowWeight == 0 ? above : Blend(above, Blend(lower[first], lower[second], weight), rowWeight);
        }
    }
}

POINT ScreenScaling::ScreenPoint(POINT window) const
{
    return POINT{m_columns.SourceAt(window.x), m_rows.SourceAt(window.y)};
}

POINT ScreenScaling::WindowPoint(POINT screen) const
{
    return POINT{m_columns.WindowAt(screen.x), m_rows.WindowAt(screen.y)};
}

RECT ScreenScaling::WindowRect(const RECT &screen) const
{
    // Neighbouring areas share their edges without gap or overlap, and a window pixel inside the
    // result maps back into the area through ScreenPoint. In a reduction a thin area can come out
    // empty.
    return RECT{m_columns.WindowEdge(screen.left), m_rows.WindowEdge(screen.top), m_columns.WindowEdge(screen.right),
                m_rows.WindowEdge(screen.bottom)};
}

} // namespace platform::sdl
