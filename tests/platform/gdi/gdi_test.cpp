// The drawing calls against their documented behaviour: DIB layouts, block copies with
// clipping and conversion, stretched DIB copies, object rules and error results.
#include "gdi/surface_dc.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace platform::gdi;

namespace {

// COLORREF keeps red in its low byte, so kRed is 0x0000FF, while the surfaces store blue first; At
// and Set below swap the order.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 32-bit surface owned by the test, with a device context over all of it or part.
struct Surface {
    // Holds the pixels that surface and dc point into, so it must not be resized once the
    // constructor has taken its address.
    std::vector<BYTE> bytes;
    PixelSurface surface;
    HDC dc = nullptr;

    // Rows are packed without padding, width * bits / 8: five 24-bit pixels take 15 bytes here,
    // where a DIB section uses 16. Clip rectangles are in surface pixels and do not move with
    // origin; an empty list becomes one rectangle over the whole surface.
    Surface(int width, int height, int bits = 32, POINT origin = {0, 0},
            std::vector<RECT> clip = {}, SurfaceDevice device = {})
    {
        const int stride = width * bits / 8;
        bytes.assign(static_cast<std::size_t>(stride * height), 0);
        surface = PixelSurface{bytes.data(), width, height, stride, bits};
        if (clip.empty())
            clip.push_back(RECT{0, 0, width, height});
        dc = CreateSurfaceDC(surface, origin, std::move(clip), device);
    }
    // Runs before the members are destroyed, so the device context is gone by the time its pixels
    // are freed.
    ~Surface() { DeleteDC(dc); }

    // Reads memory directly, not through a drawing call, so a check does not rest on the code
    // under test. It takes three bytes as blue, green and red, which fits 24 and 32 bits only; a
    // fourth byte is ignored.
    COLORREF At(int x, int y) const
    {
        const int bytesPerPixel = surface.bitsPerPixel / 8;
        const BYTE *p = bytes.data() + y * surface.stride + x * bytesPerPixel;
        return RGB(p[2], p[1], p[0]);
    }
    // Bypasses the device context, so neither origin nor clip applies. The fourth byte of a 32-bit
    // pixel stays as it was.
    void Set(int x, int y, COLORREF colour)
    {
        BYTE *p = bytes.data() + y * surface.stride + x * (surface.bitsPerPixel / 8);
        p[0] = GetBValue(colour);
        p[1] = GetGValue(colour);
        p[2] = GetRValue(colour);
    }
};

// A distinct colour for every pixel position.
COLORREF Coded(int x, int y)
{
    // Red carries the column and green the row, so a wrong colour in a failure message tells which
    // pixel it came from: RGB(13, 102, 200) is column 3, row 2.
    return RGB(10 + x, 100 + y, 200);
}

// BITMAPINFO declares room for a single colour, so this lays out a header with 256 colours
// directly behind it and Get presents the whole as a BITMAPINFO. The header must stay first and
// the colours next to it.
struct Info {
    BITMAPINFOHEADER header{};
    RGBQUAD colours[256]{};
    const BITMAPINFO *Get() const { return reinterpret_cast<const BITMAPINFO *>(this); }
};

// The sign of height picks the row order: positive is bottom-up, negative top-down. Fields not set
// here, such as biSizeImage and biClrUsed, stay zero.
Info Header(int width, int height, int bits)
{
    Info info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = BI_RGB;
    return info;
}

// A DIB section selected into its own memory device context.
struct Section {
    // Initialised before the constructor body runs, which passes it to CreateDIBSection.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    // Points into memory that belongs to bitmap, so it is dead once the destructor has deleted
    // that.
    BYTE *bits = nullptr;
    HGDIOBJ previous = nullptr;

    explicit Section(const Info &info)
    {
        void *memory = nullptr;
        bitmap = CreateDIBSection(dc, info.Get(), DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<BYTE *>(memory);
        previous = SelectObject(dc, bitmap);
    }
    ~Section()
    {
        // A selected bitmap cannot be deleted, so the one the device context started with goes
        // back in first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// DIB rows are rounded up to four bytes: 33 pixels of 1 bit need 5 bytes and get 8, 9 pixels of 4
// bits also need 5 and get 8, and 5 pixels of 24 bits need 15 and get 16.
TEST(GdiDibSection, StridesAndSizesFollowTheBitCount)
{
    struct Case {
        int bits, width, stride;
    } const cases[] = {{1, 1, 4}, {1, 33, 8}, {4, 9, 8}, {8, 5, 8}, {16, 3, 8}, {24, 3, 12},
                       {24, 5, 16}, {32, 3, 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, width " << c.width);
        // The negative height comes back as -3 in the DIB header, while bmHeight gives the plain
        // row count of 3.
        Section section(Header(c.width, -3, c.bits));
        ASSERT_NE(section.bitmap, nullptr);
        DIBSECTION ds{};
        ASSERT_EQ(GetObjectA(section.bitmap, sizeof ds, &ds), int(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
        EXPECT_EQ(ds.dsBm.bmHeight, 3);
        EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits);
        EXPECT_EQ(ds.dsBm.bmBits, section.bits);
        EXPECT_EQ(ds.dsBmih.biHeight, -3);
        EXPECT_EQ(ds.dsBmih.biSizeImage, DWORD(c.stride * 3));
        BITMAP bm{};
        // The size passed in picks the answer: the same handle that filled a whole DIBSECTION
        // above gives just a BITMAP here.
        EXPECT_EQ(GetObjectA(section.bitmap, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmWidth, c.width);
    }
}

// One picture is copied into both row orders. It must look the same while its memory is reversed:
// the picture's row 0 sits at byte 12 for height 2 and at byte 0 for height -2.
TEST(GdiDibSection, MemoryIsZeroedAndRowsRunAsTheHeightSays)
{
    Surface screen(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            screen.Set(x, y, Coded(x, y));
    for (int height : {2, -2}) {
        SCOPED_TRACE(height);
        Section section(Header(3, height, 24));
        EXPECT_EQ(section.bits[0], 0);
        ASSERT_TRUE(BitBlt(section.dc, 0, 0, 3, 2, screen.dc, 0, 0, SRCCOPY));
        // Bottom-up memory starts with the picture's last row; each row is padded to 12.
        const BYTE *top = section.bits + (height > 0 ? 12 : 0);
        const BYTE *bottom = section.bits + (height > 0 ? 0 : 12);
        EXPECT_EQ(RGB(top[2], top[1], top[0]), Coded(0, 0));
        // A 24-bit pixel starts at byte 3 * x, so bytes 6 to 8 are column 2, and bytes 3 to 5
        // below are column 1.
        EXPECT_EQ(RGB(top[8], top[7], top[6]), Coded(2, 0));
        EXPECT_EQ(RGB(bottom[5], bottom[4], bottom[3]), Coded(1, 1));
        EXPECT_EQ(top[9] | top[10] | top[11], 0) << "padding stays untouched";
    }
}

// Each bit count stores the indices 0, 1, 0, 0. The leftmost pixel is in the highest bits: 0x40 is
// 0100 0000 as 1-bit pixels, and 0x01 is index 0 then index 1 as 4-bit ones.
TEST(GdiDibSection, PalettedPixelsReadThroughTheColourTable)
{
    struct Case {
        int bits;
        BYTE firstByte; // pixels 0.. of the top row
    } const cases[] = {{1, 0x40}, {4, 0x01}, {8, 0x00}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        Info info = Header(4, -1, c.bits);
        // RGBQUAD lists blue, green, red, the reverse of the RGB macro, so 255 in third place is
        // red.
        info.colours[0] = RGBQUAD{0, 0, 255, 0}; // red
        info.colours[1] = RGBQUAD{255, 0, 0, 0}; // blue
        Section section(info);
        ASSERT_NE(section.bitmap, nullptr);
        section.bits[0] = c.firstByte;
        // At 8 bits a pixel fills a whole byte, so index 1 needs the second one; the rest is still
        // zero from creation.
        if (c.bits == 8)
            section.bits[1] = 1;
        Surface screen(4, 1);
        ASSERT_TRUE(BitBlt(screen.dc, 0, 0, 4, 1, section.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(screen.At(0, 0), kRed);
        EXPECT_EQ(screen.At(1, 0), kBlue);
        EXPECT_EQ(screen.At(2, 0), kRed);
    }
}

TEST(GdiBitBlt, ClipsToTheSurfaceDCsClipRectangles)
{
    // The device context's (0, 0) is surface pixel (2, 1); it may draw into two areas.
    Surface screen(10, 6, 32, POINT{2, 1}, {RECT{2, 1, 5, 3}, RECT{7, 4, 20, 20}});
    // The picture goes through a DIB section, so the copy under test runs from a memory device
    // context to a surface.
    Section source(Header(10, 10, 32));
    Surface picture(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            picture.Set(x, y, Coded(x, y));
    ASSERT_TRUE(BitBlt(source.dc, 0, 0, 10, 10, picture.dc, 0, 0, SRCCOPY));

    // The request covers more than the surface has left, and the second clip rectangle also
    // reaches past its edge at 10 x 6; both must be cut without making the call fail.
    ASSERT_TRUE(BitBlt(screen.dc, 0, 0, 10, 10, source.dc, 1, 1, SRCCOPY));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = (x >= 2 && x < 5 && y >= 1 && y < 3) || (x >= 7 && y >= 4);
            // Subtracting the origin gives the device context position, and adding 1 gives the
            // source position: surface pixel (2, 1) shows source (1, 1), and (9, 5) shows (8, 5).
            const COLORREF expected = inside ? Coded(x - 2 + 1, y - 1 + 1) : 0;
            EXPECT_EQ(screen.At(x, y), expected) << x << ", " << y;
        }
    }
}

// Colours go from 32 to 24 bits and then from one 24-bit bitmap to another, the second time with a
// larger area than the source holds.
TEST(GdiBitBlt, ConvertsBetween24And32BitsAndStopsAtTheSourceEdge)
{
    Section deep(Header(4, 4, 24));
    Surface screen(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            screen.Set(x, y, Coded(x, y));
    ASSERT_TRUE(BitBlt(deep.dc, 0, 0, 4, 4, screen.dc, 0, 0, SRCCOPY));

    Surface back(6, 6, 24);
    // A fill that no source pixel has, so an untouched pixel can be told from one that was
    // overwritten with black.
    std::fill(back.bytes.begin(), back.bytes.end(), 0x11);
    // Six columns from column 1 would end at 6, beyond the surface, and the source supplies only
    // four, so just pixels 1 to 4 change in each direction.
    ASSERT_TRUE(BitBlt(back.dc, 1, 1, 6, 6, deep.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(back.At(1, 1), Coded(0, 0));
    EXPECT_EQ(back.At(4, 4), Coded(3, 3));
    EXPECT_EQ(back.At(5, 5), RGB(0x11, 0x11, 0x11)) << "nothing comes from beyond the source";
    EXPECT_EQ(back.At(0, 0), RGB(0x11, 0x11, 0x11));
}

// Source and destination overlap by two pixels. A plain left-to-right copy in place would read
// pixels it had already overwritten and spread Coded(0, 0) as far as column 3, which must hold
// Coded(2, 0).
TEST(GdiBitBlt, CopiesWithinOneBitmapAsIfThroughACopy)
{
    Section section(Header(4, 1, 32));
    Surface line(4, 1);
    for (int x = 0; x < 4; ++x)
        line.Set(x, 0, Coded(x, 0));
    BitBlt(section.dc, 0, 0, 4, 1, line.dc, 0, 0, SRCCOPY);
    ASSERT_TRUE(BitBlt(section.dc, 1, 0, 3, 1, section.dc, 0, 0, SRCCOPY));
    BitBlt(line.dc, 0, 0, 4, 1, section.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(line.At(1, 0), Coded(0, 0));
    EXPECT_EQ(line.At(3, 0), Coded(2, 0));
}

TEST(GdiBitBlt, MonochromeBitmapsTakeTheDeviceContextsColours)
{
    HDC memory = CreateCompatibleDC(nullptr);
    // A fresh memory device context holds a monochrome bitmap, so this one is too.
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 1);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(mono, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Rows of such a bitmap are rounded up to two bytes, not four as in a DIB: 8 pixels of 1 bit
    // need one byte and get 2.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    HGDIOBJ old = SelectObject(memory, mono);

    Surface screen(2, 1);
    screen.Set(0, 0, RGB(255, 255, 255)); // the source's background colour: white, bit 1
    screen.Set(1, 0, kRed);               // anything else: bit 0
    ASSERT_TRUE(BitBlt(memory, 0, 0, 2, 1, screen.dc, 0, 0, SRCCOPY));

    Surface out(2, 1);
    // Going from monochrome to colour, it is the destination's colours that count. Its background
    // colour is left at the white it starts with, so only the text colour is set.
    SetTextColor(out.dc, kGreen);
    ASSERT_TRUE(BitBlt(out.dc, 0, 0, 2, 1, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(out.At(0, 0), RGB(255, 255, 255)) << "1 bits take the background colour";
    EXPECT_EQ(out.At(1, 0), kGreen) << "0 bits take the text colour";
    SelectObject(memory, old);
    DeleteObject(mono);
    DeleteDC(memory);
}

// A 4 x 4 bottom-up 24-bit DIB whose picture pixel (x, y), y from the top, is Coded.
struct PackedDib {
    Info info = Header(4, 4, 24);
    // Four pixels of three bytes make exactly 12, so these rows need no padding.
    std::vector<BYTE> bits = std::vector<BYTE>(4 * 12);

    explicit PackedDib(bool topDown = false)
    {
        if (topDown)
            info.header.biHeight = -4;
        for (int y = 0; y < 4; ++y) {
            // Bottom-up memory begins with the last picture row, so row 0 starts at byte 36 and
            // row 3 at byte 0.
            BYTE *row = bits.data() + (topDown ? y : 3 - y) * 12;
            for (int x = 0; x < 4; ++x) {
                row[3 * x] = GetBValue(Coded(x, y));
                row[3 * x + 1] = GetGValue(Coded(x, y));
                row[3 * x + 2] = GetRValue(Coded(x, y));
            }
        }
    }
};

TEST(GdiStretchDIBits, OneToOneTakesSourceRowsFromTheBottomOfABottomUpDib)
{
    // Copying the picture's area {1, 1, 3, 3}: for a bottom-up DIB the source y is
    // counted from the bottom (height - bottom), for a top-down one from the top.
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        PackedDib dib(topDown);
        Surface screen(4, 4);
        // Both forms give 1 for this area, since it lies one row from the top and one from the
        // bottom; an area elsewhere would need different values.
        const int ySrc = topDown ? 1 : 4 - 3;
        // The result counts source rows, here 2.
        EXPECT_EQ(StretchDIBits(screen.dc, 1, 1, 2, 2, 1, ySrc, 2, 2, dib.bits.data(), dib.info.Get(),
                                DIB_RGB_COLORS, SRCCOPY),
                  2);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
                EXPECT_EQ(screen.At(x, y), inside ? Coded(x, y) : 0) << x << ", " << y;
            }
    }
}

// Sampling takes the source pixel under the centre of each destination pixel. Halved, pixel 0 has
// its centre at 0.5 * 2 = 1 and takes column 1; doubled, pixel 7 has it at 7.5 / 2 = 3.75 and
// takes column 3. Starting at -2, surface column 0 is destination column 2 and so shows source
// column 1. For the AND case red 12 & 13 is 12 and green 102 & 103 is 102, the same as the
// truncated averages.
TEST(GdiStretchDIBits, ScalesMirrorsAndClips)
{
    PackedDib dib;
    struct Case {
        const char *what;
        int x, y, w, h;                        // destination
        int mode;
        std::vector<std::pair<POINT, COLORREF>> expected; // destination pixel -> colour
    } const cases[] = {
        {"doubled", 0, 0, 8, 8, COLORONCOLOR,
         {{{0, 0}, Coded(0, 0)}, {{1, 1}, Coded(0, 0)}, {{2, 0}, Coded(1, 0)}, {{7, 7}, Coded(3, 3)}}},
        {"halved by sampling", 0, 0, 2, 2, COLORONCOLOR, {{{0, 0}, Coded(1, 1)}, {{1, 1}, Coded(3, 3)}}},
        // Pixels (2..3, 2..3) averaged (12.5, 102.5 truncated) or combined with AND.
        {"halved by averaging", 0, 0, 2, 2, HALFTONE, {{{1, 1}, Coded(2, 2)}}},
        {"halved with AND", 0, 0, 2, 2, BLACKONWHITE, {{{1, 1}, Coded(2, 2)}}},
        {"mirrored: columns 4 - 4 .. 3", 4, 0, -4, 4, COLORONCOLOR,
         {{{0, 0}, Coded(3, 0)}, {{3, 0}, Coded(0, 0)}, {{1, 2}, Coded(2, 2)}}},
        {"partly off the surface", -2, -2, 8, 8, COLORONCOLOR,
         {{{0, 0}, Coded(1, 1)}, {{5, 5}, Coded(3, 3)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Surface screen(8, 8);
        // The mode belongs to the device context, and every case has a new one, so no mode carries
        // over to the next case.
        SetStretchBltMode(screen.dc, c.mode);
        // The result is 4 whether the destination is 8 rows high, 2 rows high or partly clipped,
        // because it counts source rows.
        EXPECT_EQ(StretchDIBits(screen.dc, c.x, c.y, c.w, c.h, 0, 0, 4, 4, dib.bits.data(),
                                dib.info.Get(), DIB_RGB_COLORS, SRCCOPY),
                  4);
        for (const auto &[point, colour] : c.expected)
            EXPECT_EQ(screen.At(point.x, point.y), colour) << point.x << ", " << point.y;
    }
}

// Values left unset in SurfaceDevice are filled in from the surface or from defaults, so only some
// of them are given here.
TEST(GdiDeviceCaps, ComeFromTheSurfaceAndPassToMemoryDeviceContexts)
{
    SurfaceDevice printer;
    printer.technology = DT_RASPRINTER;
    printer.logPixelsX = printer.logPixelsY = 300;
    printer.physicalWidth = 3508;
    Surface page(3300, 20, 24, POINT{0, 0}, {}, printer);
    EXPECT_EQ(GetDeviceCaps(page.dc, HORZRES), 3300);
    EXPECT_EQ(GetDeviceCaps(page.dc, VERTRES), 20);
    EXPECT_EQ(GetDeviceCaps(page.dc, BITSPIXEL), 24);
    EXPECT_EQ(GetDeviceCaps(page.dc, LOGPIXELSX), 300);
    // 3300 pixels at 300 per inch are 11 inches or 279.4 mm, reported as whole millimetres.
    EXPECT_EQ(GetDeviceCaps(page.dc, HORZSIZE), 279);
    EXPECT_EQ(GetDeviceCaps(page.dc, PHYSICALWIDTH), 3508);
    // No physical height was given, so the surface's own height stands in for it.
    EXPECT_EQ(GetDeviceCaps(page.dc, PHYSICALHEIGHT), 20);
    EXPECT_EQ(GetDeviceCaps(page.dc, TECHNOLOGY), DT_RASPRINTER);

    // The memory device context reports the page it was made from, not the 1 x 1 bitmap it holds.
    HDC memory = CreateCompatibleDC(page.dc);
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 3300);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 300);
    DeleteDC(memory);

    // Without a device context to follow, the values are those of a 1024 x 768 screen with 32 bits
    // and 96 pixels per inch.
    HDC screenMemory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screenMemory, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screenMemory, VERTRES), 768);
    EXPECT_EQ(GetDeviceCaps(screenMemory, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screenMemory, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screenMemory, PHYSICALWIDTH), 0);
    DeleteDC(screenMemory);
}

TEST(GdiSurfaceDC, PlacementAndSurfaceCanChangeAndDeletionIsReported)
{
    // Counted by the callback passed to CreateSurfaceDC, which must run once, during DeleteDC, and
    // not when the surface is exchanged.
    int deleted = 0;
    std::vector<BYTE> first(4 * 4 * 4), second(4 * 4 * 4);
    HDC dc = CreateSurfaceDC(PixelSurface{first.data(), 4, 4, 16, 32}, POINT{0, 0},
                             {RECT{0, 0, 4, 4}}, {}, [&] { ++deleted; });
    FillDCRect(dc, RECT{0, 0, 1, 1}, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(first[0], 128);
    // The clip stays in surface pixels while the origin moves, so the two leave only pixel (1, 1)
    // to the fill below, although it asks for 4 x 4.
    SetSurfaceDCPlacement(dc, POINT{1, 1}, {RECT{0, 0, 2, 2}});
    FillDCRect(dc, RECT{0, 0, 4, 4}, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(first[(1 * 4 + 1) * 4], 255) << "(0, 0) is now surface pixel (1, 1)";
    EXPECT_EQ(first[(2 * 4 + 2) * 4], 0) << "outside the clip";
    SetSurfaceDCSurface(dc, PixelSurface{second.data(), 4, 4, 16, 32});
    // A hollow brush is accepted as an argument here like any other brush.
    FillDCRect(dc, RECT{0, 0, 1, 1}, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
    FillDCRect(dc, RECT{0, 0, 1, 1}, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    // Origin and clip outlive the change of surface: the fill at (0, 0) again lands on pixel (1,
    // 1), now in the second buffer.
    EXPECT_EQ(second[(1 * 4 + 1) * 4], 64);
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(deleted, 1);
}

// Follows one bitmap through two memory device contexts. The steps build on each other: each
// expected result depends on what the earlier calls left selected.
TEST(GdiObjects, SelectionRulesAndDeletion)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    void *bits = nullptr;
    const Info info = Header(2, 2, 32);
    HBITMAP bitmap = CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);

    HGDIOBJ stock = SelectObject(first, bitmap);
    ASSERT_NE(stock, nullptr) << "the previous bitmap: the 1 x 1 one every memory DC starts with";
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(stock, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again gives itself";
    EXPECT_EQ(SelectObject(second, bitmap), nullptr) << "a bitmap is in one DC at a time";
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";

    Surface screen(2, 2);
    EXPECT_EQ(SelectObject(screen.dc, bitmap), nullptr) << "only memory DCs hold bitmaps";

    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    HGDIOBJ hollow = GetStockObject(HOLLOW_BRUSH);
    EXPECT_EQ(hollow, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(SelectObject(first, hollow), white) << "a new DC holds the white brush";
    LOGBRUSH brush{};
    EXPECT_EQ(GetObjectA(hollow, sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbStyle, UINT(BS_NULL));
    ASSERT_EQ(GetObjectA(GetStockObject(GRAY_BRUSH), sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbColor, RGB(128, 128, 128));
    EXPECT_TRUE(DeleteObject(white)) << "deleting a stock object is allowed";
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    // A number that names no stock object gives null.
    EXPECT_EQ(GetStockObject(9), nullptr);

    EXPECT_TRUE(DeleteDC(first));
    // The value returned is the same handle that first gave back, so all new memory device
    // contexts here start with one shared 1 x 1 bitmap.
    EXPECT_EQ(SelectObject(second, bitmap), stock) << "deleting the DC let the bitmap go";
    // Putting the stock bitmap back frees the other one, without which DeleteObject below would
    // refuse it.
    EXPECT_EQ(SelectObject(second, stock), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), 0);
    EXPECT_TRUE(DeleteDC(second));
}

TEST(GdiObjects, CompatibleBitmapsTakeTheDeviceContextsFormat)
{
    Surface screen(2, 2);
    HBITMAP colour = CreateCompatibleBitmap(screen.dc, 5, 3);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(colour, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidthBytes, 20);
    // This bitmap is not a DIB section, so its pixels cannot be reached through a pointer.
    EXPECT_EQ(bm.bmBits, nullptr);
    // A null buffer asks for the size that would be needed.
    EXPECT_EQ(GetObjectA(colour, 0, nullptr), int(sizeof(BITMAP)));

    Section section(Header(2, 2, 8));
    HBITMAP fromSection = CreateCompatibleBitmap(section.dc, 3, 3);
    DIBSECTION ds{};
    EXPECT_EQ(GetObjectA(fromSection, sizeof ds, &ds), int(sizeof ds))
        << "a DC holding a DIB section gives a DIB section";
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);

    EXPECT_EQ(CreateCompatibleBitmap(screen.dc, -1, 3), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 3, 3), nullptr);
    DeleteObject(colour);
    DeleteObject(fromSection);
}

TEST(GdiErrors, RefusedArgumentsGiveTheDocumentedResults)
{
    struct Case {
        const char *what;
        // Each entry damages a header that is otherwise valid, so the refusal can only come from
        // that change. The lambdas capture nothing, which lets them convert to this plain pointer.
        void (*change)(Info &);
    } const badHeaders[] = {
        {"bit count 7", [](Info &i) { i.header.biBitCount = 7; }},
        {"width 0", [](Info &i) { i.header.biWidth = 0; }},
        {"negative width", [](Info &i) { i.header.biWidth = -4; }},
        {"height 0", [](Info &i) { i.header.biHeight = 0; }},
        {"compressed", [](Info &i) { i.header.biCompression = BI_RLE8; i.header.biBitCount = 8; }},
        {"core header", [](Info &i) { i.header.biSize = 12; }},
        {"too large", [](Info &i) { i.header.biWidth = 0x7FFFFFF; i.header.biHeight = 0x7FFFFFF; }},
    };
    for (const Case &c : badHeaders) {
        SCOPED_TRACE(c.what);
        Info info = Header(4, 4, 24);
        c.change(info);
        // Starts as a non-null pointer, so the check for null shows that the failing call cleared
        // it.
        void *bits = &info;
        SetLastError(0);
        EXPECT_EQ(CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
        EXPECT_NE(GetLastError(), DWORD(0));
    }
    Info good = Header(4, 4, 8);
    void *bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, good.Get(), DIB_PAL_COLORS, &bits, nullptr, 0), nullptr);
    // Any non-null value serves as the section handle: memory from a file mapping is refused.
    EXPECT_EQ(CreateDIBSection(nullptr, good.Get(), DIB_RGB_COLORS, &bits, &good, 0), nullptr);

    Surface screen(4, 4);
    PackedDib dib;
    EXPECT_EQ(StretchDIBits(screen.dc, 0, 0, 4, 4, 0, 0, 4, 4, dib.bits.data(), dib.info.Get(),
                            DIB_RGB_COLORS, 0x00EE0086),
              0) << "only SRCCOPY";
    EXPECT_EQ(StretchDIBits(screen.dc, 0, 0, 4, 4, 0, 0, 4, 4, nullptr, dib.info.Get(),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 4, 4, 0, 0, 4, 4, dib.bits.data(), dib.info.Get(),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_FALSE(BitBlt(screen.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(screen.dc, 0, 0, 1, 1, screen.dc, 0, 0, 0x00EE0086));
    EXPECT_EQ(SelectObject(screen.dc, nullptr), nullptr);
    // An address that was never handed out as a device context is refused.
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(&good)), nullptr);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);

    // Each setter returns the previous value, so these lines also check the defaults. 0 means
    // refused, and the COLORONCOLOR two lines on shows that the refused 9 changed nothing.
    EXPECT_EQ(SetStretchBltMode(screen.dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(screen.dc, 9), 0);
    EXPECT_EQ(SetStretchBltMode(screen.dc, HALFTONE), COLORONCOLOR);
    EXPECT_EQ(SetBkMode(screen.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(screen.dc, 7), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetBkMode(screen.dc, OPAQUE), TRANSPARENT) << "a refused mode changes nothing";
    EXPECT_EQ(SetBkMode(nullptr, OPAQUE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SetTextColor(screen.dc, kRed), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(screen.dc, 0), kRed);
    // The error result cannot be 0 as with the modes, because 0 is black, a valid previous colour.
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
}

// No handle passes between the threads; they meet only inside the calls.
TEST(GdiObjects, HandlesStayConsistentAcrossThreads)
{
    // The threads only count, and the main thread makes the one check after all have been joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&failures] {
            const Info info = Header(16, 16, 24);
            for (int i = 0; i < 200; ++i) {
                HDC dc = CreateCompatibleDC(nullptr);
                void *bits = nullptr;
                HBITMAP bitmap = CreateDIBSection(dc, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0);
                HGDIOBJ old = SelectObject(dc, bitmap);
                // The cleanup is part of the condition, and its order matters: the old bitmap must
                // be selected again before the other can be deleted. The copy reads and writes the
                // same bitmap, shifted by one pixel.
                if (dc == nullptr || bitmap == nullptr || old == nullptr ||
                    !BitBlt(dc, 0, 0, 16, 16, dc, 1, 1, SRCCOPY) || SelectObject(dc, old) != bitmap ||
                    !DeleteObject(bitmap) || !DeleteDC(dc))
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}

} // namespace
