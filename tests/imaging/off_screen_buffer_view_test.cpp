// The off-screen page: how dirty rectangles merge and are flushed, and the buffer
// that is made for a background.
#include "imaging/bitmap_files.h"
#include "imaging/off_screen_buffer_view.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

bool Same(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Remembers what it was asked to render.
class CRecordingView : public COffScreenBufferView {
public:
    CRecordingView() : COffScreenBufferView(0) {}
    // A null rectangle is kept as four times -1, so it cannot be mistaken for one of the
    // rectangles added in these tests.
    void Render(const RECT *rect) override { rendered.push_back(rect ? *rect : RECT{-1, -1, -1, -1}); }
    std::vector<RECT> rendered;
};

std::vector<RECT> Dirty(const COffScreenBufferView &view)
{
    return {view.GetDirtyRects().begin(), view.GetDirtyRects().end()};
}

TEST(OffScreenBufferView, OverlappingRectanglesMergeWithTheNewestOnly)
{
    // A new rectangle is compared only with the one added just before it. Right and bottom edges
    // are exclusive, so {0, 0, 10, 10} and {10, 0, 20, 10} share no pixel and stay apart. In the
    // third case {5, 5, 15, 15} overlaps the oldest entry, but {50, 50, 60, 60} stands between
    // them, so all three remain. In the drag each step meets the union so far, which grows to {0,
    // 0, 12, 10} and then {0, 0, 14, 10}.
    struct Case {
        const char *what;
        std::vector<RECT> added;
        std::vector<RECT> expected; // newest first
    } const cases[] = {
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
        {"touching only", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{10, 0, 20, 10}, {0, 0, 10, 10}}},
        {"overlapping an older one",
         {{0, 0, 10, 10}, {50, 50, 60, 60}, {5, 5, 15, 15}},
         {{5, 5, 15, 15}, {50, 50, 60, 60}, {0, 0, 10, 10}}},
        {"a drag leaves one rectangle",
         {{0, 0, 10, 10}, {2, 0, 12, 10}, {4, 0, 14, 10}},
         {{0, 0, 14, 10}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingView view;
        for (const RECT &rect : c.added)
            view.AddDirtyRect(rect);
        const std::vector<RECT> dirty = Dirty(view);
        // Stops here on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(dirty.size(), c.expected.size());
        for (std::size_t i = 0; i < dirty.size(); ++i)
            EXPECT_TRUE(Same(dirty[i], c.expected[i])) << i;
    }
}

TEST(OffScreenBufferView, FlushRendersNewestFirstAndEmptiesTheList)
{
    CRecordingView view;
    CBitmap24 background(30, 20);
    ASSERT_TRUE(view.CreateOffScreen(nullptr, &background));
    view.Flush(nullptr);
    EXPECT_TRUE(view.rendered.empty()) << "nothing dirty, nothing rendered";

    view.AddDirtyRect(RECT{0, 0, 5, 5});
    // Clear of the first rectangle, so the two are not merged and the order of rendering can be
    // seen.
    view.AddDirtyRect(RECT{10, 10, 15, 15});
    view.Flush(nullptr);
    ASSERT_EQ(view.rendered.size(), 2u);
    EXPECT_TRUE(Same(view.rendered[0], RECT{10, 10, 15, 15}));
    EXPECT_TRUE(Same(view.rendered[1], RECT{0, 0, 5, 5}));
    EXPECT_TRUE(view.GetDirtyRects().empty());
}

TEST(OffScreenBufferView, TheBufferTakesTheBackgroundsSize)
{
    TempFolder folder;
    for (int useSection : {0, 1}) {
        SCOPED_TRACE(useSection);
        struct CView : COffScreenBufferView {
            using COffScreenBufferView::COffScreenBufferView;
            void Render(const RECT *) override {}
        } view(useSection);
        CBitmap24 background(30, 20);
        // The print rectangle is 4 wider and higher than the buffer, even before there is one: 0 +
        // 4 here, and 30 + 4 by 20 + 4 below.
        EXPECT_TRUE(view.GetRect().right == 0 && view.GetPrintRect().right == 4);
        ASSERT_TRUE(view.CreateOffScreen(nullptr, &background));
        ASSERT_NE(view.GetBuffer(), nullptr);
        EXPECT_TRUE(Same(view.GetRect(), RECT{0, 0, 30, 20}));
        EXPECT_TRUE(Same(view.GetPrintRect(), RECT{0, 0, 34, 24}));
        // The buffer has pixels of its own, so drawing into it leaves the background whole.
        EXPECT_NE(view.GetBuffer()->GetPixels(), background.GetPixels());

        ClearLog();
        // An empty background makes the call fail, and the buffer from the earlier success must be
        // gone as well.
        CBitmap24 none(0, 0);
        EXPECT_FALSE(view.CreateOffScreen(nullptr, &none));
        EXPECT_EQ(view.GetBuffer(), nullptr);
        EXPECT_EQ(LoggedMessages(), std::vector<std::string>{"Failed to create off screen dib"});
        view.PrintPage(nullptr, 0, 0, 10, 10); // no buffer: nothing happens
    }
}

} // namespace

namespace {

// What the screen shows at a point, read back through a memory device context.
COLORREF ScreenPixel(int x, int y)
{
    // If the copy fails, the canvas keeps its grey fill and that is what comes back.
    CCanvas canvas(1, 1);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.Dc(), 0, 0, 1, 1, screen, x, y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return canvas.At(0, 0);
}

// Whether what is drawn on the screen can be read back here (not on a system that
// runs without a display).
bool ScreenReadsBack()
{
    CBitmap24 probe(1, 1);
    BYTE *p = probe.PixelAddress(0, 0);
    // Bytes are stored blue, green, red, so 1, 2, 3 reads back as RGB(3, 2, 1). This differs from
    // the canvas's grey fill, so a failed copy is not taken for success. The probe overwrites the
    // screen's top left pixel.
    p[0] = 1, p[1] = 2, p[2] = 3;
    HDC screen = GetDC(nullptr);
    StretchDIBits(screen, 0, 0, 1, 1, 0, 0, 1, 1, probe.GetPixels(), probe.GetInfo(), DIB_RGB_COLORS,
                  SRCCOPY);
    ReleaseDC(nullptr, screen);
    return ScreenPixel(0, 0) == RGB(3, 2, 1);
}

TEST(OffScreenBufferView, CopiesRectanglesToTheSamePlaceInTheWindow)
{
    if (!ScreenReadsBack())
        GTEST_SKIP() << "the screen cannot be read back without a display";
    for (int useSection : {0, 1}) {
        SCOPED_TRACE(useSection);
        struct CView : COffScreenBufferView {
            using COffScreenBufferView::COffScreenBufferView;
            void Render(const RECT *) override {}
        } view(useSection);
        CBitmap24 background(40, 30);
        ASSERT_TRUE(view.CreateOffScreen(nullptr, &background));
        CBitmap24 &buffer = *view.GetBuffer();
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                BYTE *p = buffer.PixelAddress(x, y);
                // Blue follows the column and green the row, so a pixel copied to the wrong place
                // shows a wrong colour. The largest values, 3 * 39 + 1 = 118 and 5 * 29 = 145,
                // still fit a byte. Adding useSection keeps the second round from passing on what
                // the first left on the screen.
                p[0] = BYTE(3 * x + useSection);
                p[1] = BYTE(5 * y);
                p[2] = 77;
            }
        // With a null window the copy lands on the screen at the same coordinates. The right and
        // bottom edges are exclusive, so (11, 19) is the last pixel copied: blue 3 * 11 = 33,
        // green 5 * 19 = 95.
        view.CopyToWindow(nullptr, RECT{5, 4, 12, 20});
        EXPECT_EQ(ScreenPixel(5, 4), RGB(77, 20, 15 + useSection));
        EXPECT_EQ(ScreenPixel(11, 19), RGB(77, 95, 33 + useSection));
        view.CopyToWindow(nullptr, RECT{30, 25, 90, 90}); // cut to the buffer
        // The last pixel of the 40 x 30 buffer, which the first copy did not reach.
        EXPECT_EQ(ScreenPixel(39, 29), RGB(77, 145, 117 + useSection));
    }
}

} // namespace
