// The framebuffer shown in a window of any size: where the picture stands, that the
// filter is the documented one, which window pixels a change reaches, and how positions
// map both ways.
#include "sdl/screen_scaling.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using platform::sdl::ScreenScaling;

// One 32-bit word per pixel, row after row with no padding, so the pitch in bytes is width * 4.
// Positions are not checked against the bounds.
struct Pixels {
    int width;
    int height;
    std::vector<std::uint32_t> words;

    Pixels(int w, int h, std::uint32_t fill = 0) : width(w), height(h), words(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t &at(int x, int y) { return words[static_cast<std::size_t>(y) * width + x]; }
};

// The generator is seeded with a fixed number, so a failing pixel fails again on the next run. The
// mask leaves the top byte zero, as Documented does in its results.
Pixels Noise(int width, int height, unsigned seed)
{
    Pixels p(width, height);
    std::mt19937 random(seed);
    for (auto &word : p.words)
        word = random() & 0xFFFFFFu;
    return p;
}

// Draws the whole picture into a window prefilled with 0xABCDEF. Whatever Scale does not write
// keeps that value, which is how the tests recognise untouched bars.
Pixels Shown(const ScreenScaling &scaling, const Pixels &source)
{
    Pixels window(scaling.WindowWidth(), scaling.WindowHeight(), 0xABCDEFu);
    scaling.Scale(source.words.data(), window.words.data(), window.width * 4, scaling.Picture());
    return window;
}

// The filter as documented, one channel at a time.
std::uint32_t Documented(const Pixels &source, int outputWidth, int outputHeight, int x, int y)
{
    // Finds the two source pixels an output pixel lies between, and the weight of the second in
    // 256ths. Pixel centres are matched: the position is ((at + 0.5) * size / output - 0.5) * 256,
    // kept in whole numbers by doubling both sides. From 16 to 20 pixels, output 1 gives (3 * 16 *
    // 256 - 5120) / 40 = 179, so pixels 0 and 1 are blended with weight 179.
    const auto tap = [](int at, int output, int size, int &first, int &second, int &weight) {
        const long long numerator = (2LL * at + 1) * size * 256 - 256LL * output;
        // Both ends are held inside the source. From 16 to 20 pixels, output 0 has the numerator
        // -1024 and becomes 0, while output 19 would reach 3865 and is cut to 3840, which is pixel
        // 15 with weight 0.
        const long long position = std::min(numerator <= 0 ? 0 : numerator / (2LL * output), (size - 1) * 256LL);
        first = static_cast<int>(position / 256);
        second = std::min(first + 1, size - 1);
        weight = static_cast<int>(position % 256);
    };
    int left, right, wx, top, bottom, wy;
    tap(x, outputWidth, source.width, left, right, wx);
    tap(y, outputHeight, source.height, top, bottom, wy);
    // The weights add up to 256, so the result stays within 0 to 255, and the 128 rounds to
    // nearest. Blending 0 and 255 with weight 179 gives (45645 + 128) >> 8 = 178.
    const auto blend = [](int a, int b, int w) { return (a * (256 - w) + b * w + 128) >> 8; };
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const auto channel = [&source, shift](int px, int py) {
            return static_cast<int>((source.words[static_cast<std::size_t>(py) * source.width + px] >> shift) & 0xFF);
        };
        // Rows are blended first and rounded to 8 bits before the vertical blend. The order is
        // part of what is compared: blending columns first, or rounding only once, can differ in
        // the last bit.
        const int upper = blend(channel(left, top), channel(right, top), wx);
        const int lower = blend(channel(left, bottom), channel(right, bottom), wx);
        result |= static_cast<std::uint32_t>(blend(upper, lower, wy)) << shift;
    }
    return result;
}

TEST(ScreenScaling, ThePictureFitsCentredWithBars)
{
    struct Case {
        int width, height;
        RECT picture;
    };
    // The smaller of the two ratios sets the size, and what is left over is split into two bars.
    // 1920 x 1080 gives a picture 1080 * 4 / 3 = 1440 wide, with (1920 - 1440) / 2 = 240 on each
    // side. In 3 x 1000 the height of 2.25 becomes 2, starting at (1000 - 2) / 2 = 499.
    const Case cases[] = {
        {1024, 768, {0, 0, 1024, 768}},     {1920, 1080, {240, 0, 1680, 1080}}, {1366, 768, {171, 0, 1195, 768}},
        {1280, 1024, {0, 32, 1280, 992}},   {800, 600, {0, 0, 800, 600}},       {1024, 600, {112, 0, 912, 600}},
        {2048, 1536, {0, 0, 2048, 1536}},   {3, 1000, {0, 499, 3, 501}},
    };
    for (const Case &c : cases) {
        const RECT picture = ScreenScaling(1024, 768, c.width, c.height).Picture();
        EXPECT_EQ(picture.left, c.picture.left) << c.width << "x" << c.height;
        EXPECT_EQ(picture.top, c.picture.top) << c.width << "x" << c.height;
        EXPECT_EQ(picture.right, c.picture.right) << c.width << "x" << c.height;
        EXPECT_EQ(picture.bottom, c.picture.bottom) << c.width << "x" << c.height;
    }
}

TEST(ScreenScaling, OneWindowPixelPerFramebufferPixelCopiesExactly)
{
    const Pixels source = Noise(64, 48, 1);
    // The same height with a wider window: the picture is copied between bars.
    const ScreenScaling scaling(64, 48, 90, 48);
    // The bars are (90 - 64) / 2 = 13 wide, so the picture covers columns 13 to 76. The comparison
    // below takes all 32 bits, top byte included.
    Pixels window = Shown(scaling, source);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(window.at(13 + x, y), source.words[static_cast<std::size_t>(y) * 64 + x]) << x << "," << y;
    // Column 12 is the last of the left bar and column 77 the first of the right one.
    EXPECT_EQ(window.at(12, 0), 0xABCDEFu) << "the bars are left alone";
    EXPECT_EQ(window.at(77, 0), 0xABCDEFu);
}

TEST(ScreenScaling, ScaledPixelsAreTheDocumentedBilinearBlend)
{
    struct Case {
        int sourceWidth, sourceHeight, windowWidth, windowHeight;
    };
    // Up by 1.875 x 1.40625 (1920 x 1080 from 1024 x 768 in small), by 1.25, and down.
    const Case cases[] = {{32, 24, 45, 34}, {16, 12, 20, 15}, {40, 30, 25, 19}, {12, 9, 29, 9}};
    for (const Case &c : cases) {
        const Pixels source = Noise(c.sourceWidth, c.sourceHeight, 7);
        const ScreenScaling scaling(c.sourceWidth, c.sourceHeight, c.windowWidth, c.windowHeight);
        Pixels window = Shown(scaling, source);
        // Documented counts from the picture's corner, not the window's, so the bars are
        // subtracted from each position below. The 12 x 9 source in a 29 x 9 window is shown
        // unscaled; there every weight is 0 and the filter must give back the source pixel.
        const RECT picture = scaling.Picture();
        for (int y = picture.top; y < picture.bottom; ++y)
            for (int x = picture.left; x < picture.right; ++x)
                ASSERT_EQ(window.at(x, y) & 0xFFFFFFu,
                          Documented(source, picture.right - picture.left, picture.bottom - picture.top,
                                     x - picture.left, y - picture.top))
                    << c.windowWidth << "x" << c.windowHeight << " at " << x << "," << y;
    }
}

TEST(ScreenScaling, AChangeReachesOnlyTheWindowAreaNamedForIt)
{
    struct Case {
        int windowWidth, windowHeight;
        RECT changed;
    };
    const Case cases[] = {
        {45, 34, {0, 0, 1, 1}},   {45, 34, {31, 23, 32, 24}}, {45, 34, {10, 5, 14, 9}},
        {25, 19, {7, 7, 8, 8}},   {25, 19, {0, 20, 32, 24}},  {32, 24, {3, 4, 9, 5}},
        {50, 24, {5, 5, 6, 6}},
    };
    const Pixels before = Noise(32, 24, 3);
    for (const Case &c : cases) {
        const ScreenScaling scaling(32, 24, c.windowWidth, c.windowHeight);
        Pixels after = before;
        // Inverting a channel turns c into 255 - c, which is never equal to c, so each pixel of
        // the rectangle really changes in all three channels.
        for (int y = c.changed.top; y < c.changed.bottom; ++y)
            for (int x = c.changed.left; x < c.changed.right; ++x)
                after.at(x, y) ^= 0xFFFFFFu;
        Pixels old = Shown(scaling, before);
        Pixels now = Shown(scaling, after);
        const RECT area = scaling.WindowArea(c.changed);
        // Starts inside out, so that the first differing pixel sets all four sides.
        RECT differs{c.windowWidth, c.windowHeight, 0, 0};
        for (int y = 0; y < c.windowHeight; ++y)
            for (int x = 0; x < c.windowWidth; ++x)
                if (old.at(x, y) != now.at(x, y)) {
                    // An area that is too small would leave stale pixels in the window when only
                    // that area is drawn again. The checks after the loop hold the other side,
                    // that the area is not needlessly large.
                    EXPECT_TRUE(x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                        << c.windowWidth << "x" << c.windowHeight << ": " << x << "," << y << " changed outside";
                    differs = RECT{std::min(differs.left, x), std::min(differs.top, y), std::max(differs.right, x + 1),
                                   std::max(differs.bottom, y + 1)};
                }
        // No more than a pixel of filter reach beyond what really changed.
        EXPECT_GE(area.left, differs.left - 1) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_GE(area.top, differs.top - 1) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_LE(area.right, differs.right + 1) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_LE(area.bottom, differs.bottom + 1) << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST(ScreenScaling, PositionsMapBetweenWindowAndFramebuffer)
{
    struct Case {
        int width, height;
        POINT window, screen;
    };
    // Positions in a bar or beyond the window go to the nearest framebuffer pixel: (10, 2000)
    // gives (0, 767). In the 800 x 600 window pixel 799 must give 1023, although 799 * 1024 / 800
    // is only 1022.72; the pixel's centre, 799.5, lies at 1023.36.
    const Case cases[] = {
        {1920, 1080, {240, 0}, {0, 0}},       {1920, 1080, {1679, 1079}, {1023, 767}},
        {1920, 1080, {960, 540}, {512, 384}}, {1920, 1080, {10, 2000}, {0, 767}},
        {1366, 768, {171 + 300, 200}, {300, 200}}, {1280, 1024, {640, 31}, {512, 0}},
        {800, 600, {799, 599}, {1023, 767}},  {800, 600, {400, 300}, {512, 384}},
    };
    for (const Case &c : cases) {
        const ScreenScaling scaling(1024, 768, c.width, c.height);
        const POINT screen = scaling.ScreenPoint(c.window);
        EXPECT_EQ(screen.x, c.screen.x) << c.width << "x" << c.height << " at " << c.window.x;
        EXPECT_EQ(screen.y, c.screen.y) << c.width << "x" << c.height << " at " << c.window.y;
    }
    // Where the window has at least a pixel per framebuffer pixel, a framebuffer position
    // comes back from the window pixel it is shown at.
    for (const auto &[width, height] : {std::pair{1920, 1080}, {1366, 768}, {1280, 1024}}) {
        const ScreenScaling scaling(1024, 768, width, height);
        for (int x = 0; x < 1024; ++x) {
            // While x runs through all columns, y runs down from 767 to 0 and starts again at x =
            // 768, so one loop covers every column and every row.
            const POINT back = scaling.ScreenPoint(scaling.WindowPoint(POINT{x, 767 - x % 768}));
            ASSERT_EQ(back.x, x) << width;
            ASSERT_EQ(back.y, 767 - x % 768) << width;
        }
    }
}

TEST(ScreenScaling, AConfiningRectangleHoldsExactlyTheWindowPixelsOverIt)
{
    // The rectangle keeps clear of the framebuffer's edges. Bar positions are pulled to the
    // nearest framebuffer pixel, so with a left side of 0 the window pixel just outside would
    // still map inside.
    const RECT page{90, 90, 934, 678};
    for (const auto &[width, height] : {std::pair{1920, 1080}, {1366, 768}, {1280, 1024}, {800, 600}, {1024, 768}}) {
        const ScreenScaling scaling(1024, 768, width, height);
        const RECT window = scaling.WindowRect(page);
        // Judges a window pixel by the framebuffer position ScreenPoint gives for it, so
        // WindowRect is tested against the mapping the pointer uses. Right and bottom are
        // exclusive.
        const auto inside = [&](int x, int y) {
            const POINT p = scaling.ScreenPoint(POINT{x, y});
            return p.x >= page.left && p.x < page.right && p.y >= page.top && p.y < page.bottom;
        };
        // Two opposite corners must be inside, and one step further out on any side must not. At
        // 1024 x 768 the corners are (90, 90) and (933, 677), while column 89 and column 934 are
        // outside.
        EXPECT_TRUE(inside(window.left, window.top)) << width;
        EXPECT_TRUE(inside(window.right - 1, window.bottom - 1)) << width;
        EXPECT_FALSE(inside(window.left - 1, window.top)) << width;
        EXPECT_FALSE(inside(window.left, window.top - 1)) << width;
        EXPECT_FALSE(inside(window.right, window.bottom - 1)) << width;
        EXPECT_FALSE(inside(window.right - 1, window.bottom)) << width;
    }
}

} // namespace
