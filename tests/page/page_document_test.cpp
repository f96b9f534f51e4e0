// The page document with its view: building a page from its scene and corners,
// creating stickers, composing the page in the off-screen buffer, and the print image.
#include "imaging/bitmap_files.h"
#include "imaging/grid_sprite.h"
#include "page/anim_doc_base.h"
#include "shell/anim_view.h"
#include "storage/file_manager.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The transparent key: paint in the composing test skips pixels of this colour, and the composed
// page has to match it.
constexpr COLORREF kMagenta = 0x00FF00FF;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kPageWidth = 844;
constexpr int kPageHeight = 588;

// Blue stays at 7, so no scene pixel can equal the key, black or white, and a pixel of any of
// those colours cannot have come from the scene. Red repeats after 251 columns and green after 241
// rows: (300, 250) gives RGB(49, 9, 7).
COLORREF SceneColour(int x, int y)
{
    return RGB(x % 251, y % 241, 7);
}

TestPicture Scene(int width, int height)
{
    TestPicture scene(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            scene.At(x, y) = SceneColour(x, y);
    return scene;
}

// Four 8 x 8 corner cells side by side, each its own colour, cut diagonally by the key.
TestPicture Corners()
{
    TestPicture corners(32, 8, kMagenta);
    // Cell c fills columns 8 * c to 8 * c + 7. The six pixels with x + y below 3 stay key, so
    // every cell is cut at its top left, and the green part (0, 40, 80, 120) tells which cell was
    // drawn.
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (x + y >= 3)
                    corners.At(8 * c + x, y) = RGB(200, 40 * c, 0);
    return corners;
}

// A 30 x 30 sticker of one colour with a key-coloured hole or column.
TestPicture Sticker(COLORREF colour, bool hole)
{
    TestPicture sticker(30, 30, colour);
    // With a hole the key fills the square from (10, 10) to (19, 19). Otherwise it fills column 0
    // alone, which makes the picture lopsided, so drawing it mirrored would show.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (hole ? (x >= 10 && x < 20 && y >= 10 && y < 20) : x == 0)
                sticker.At(x, y) = kMagenta;
    return sticker;
}

// A failed read is reported with its coordinates but does not stop the test; the colour returned
// is then black unless GetPixel wrote something else.
COLORREF Pixel(const CBitmap24 &bitmap, int x, int y)
{
    COLORREF colour = 0;
    EXPECT_TRUE(bitmap.GetPixel(x, y, colour)) << x << ", " << y;
    return colour;
}

class PageDocument : public testing::Test {
protected:
    void SetUp() override
    {
        // Members are built before SetUp runs, so the temporary folder already exists when the
        // home folder is recorded. The tests then ask for the files written here by paths
        // beginning with \data6.
        CFileManager::RecordHomeFolder();
        m_folder.WriteFile("data6/p0001.dat", Bitmap24File(Scene(kPageWidth, kPageHeight)));
        m_folder.WriteFile("data6/m0002.dat", Bitmap24File(Corners()));
        m_folder.WriteFile("data6/s0101.dat", Bitmap24File(Sticker(RGB(0, 0, 200), true)));
        m_folder.WriteFile("data6/s0103.dat", Bitmap24File(Sticker(RGB(0, 150, 0), false)));
        // The view must be attached before a test sets a page, since SetBackground returns false
        // for a document that has none.
        m_view.SetDocument(&m_document);
    }

    // Members are destroyed in reverse order: the view goes before the document it was given, and
    // the folder goes last.
    TempFolder m_folder;
    CAnimDocBase m_document;
    CAnimView m_view{0};
};

TEST_F(PageDocument, SetPageGivesTheFourCornersEachShowingItsOwnCell)
{
    m_document.SetPage(nullptr, "\\data6\\p0001.dat", g_pageCorners);
    CSpriteList &sprites = m_document.GetSpriteList();
    ASSERT_EQ(sprites.GetCount(), 4);
    // Iteration starts at the back, where the depth is greatest, so the expected depth counts down
    // from 4 to 1. The corner at depth d must come from row d - 1 of g_pageCorners and show column
    // d - 1.
    int depth = 4;
    for (CSprite *s = sprites.FirstFromBack(); s != nullptr; s = sprites.NextFromBack(), --depth) {
        SCOPED_TRACE(depth);
        const auto *corner = dynamic_cast<CGridSprite *>(s);
        ASSERT_NE(corner, nullptr);
        const DecorationDesc &row = g_pageCorners[depth - 1];
        EXPECT_EQ(corner->GetDepth(), depth);
        EXPECT_EQ(corner->GetX(), row.x);
        EXPECT_EQ(corner->GetY(), row.y);
        EXPECT_EQ(corner->GetColumn(), depth - 1);
        const RECT rect = corner->GetRect();
        // The corner picture is 32 pixels wide and holds four cells, so a sprite showing one cell
        // must measure 8 x 8 and not 32 x 8.
        EXPECT_EQ(rect.right - rect.left, 8);
        EXPECT_EQ(rect.bottom - rect.top, 8);
    }
    EXPECT_EQ(m_document.GetBackground()->GetWidth(), kPageWidth);
    // The new scene made the whole page dirty; the corners' rectangles merged into it.
    ASSERT_EQ(m_view.GetDirtyRects().size(), 1u);
    const RECT dirty = m_view.GetDirtyRects().front();
    EXPECT_TRUE(dirty.left == 0 && dirty.top == 0 && dirty.right == kPageWidth && dirty.bottom == kPageHeight);
}

TEST_F(PageDocument, TheComposedPageIsSceneThenStickersBackToFrontThenCorners)
{
    m_document.SetPage(nullptr, "\\data6\\p0001.dat", g_pageCorners);
    CSprite *back = m_document.CreateSticker("\\data6\\s0101.dat", 0, 0, 0);
    CSprite *front = m_document.CreateSticker("\\data6\\s0103.dat", 2, 15, 15);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    // The newest sticker takes depth 11 and pushes the earlier one to 12; the corners keep depths
    // 1 to 4.
    EXPECT_EQ(front->GetDepth(), 11);
    EXPECT_EQ(back->GetDepth(), 12);
    EXPECT_EQ(m_document.GetSpriteList().Front()->GetDepth(), 1) << "corners stay in front";
    // Setting the page and adding stickers only marks areas dirty; the buffer may be compared once
    // Flush has composed them.
    m_view.Flush(nullptr);

    // What the page must show, worked out on its own.
    TestPicture expected = Scene(kPageWidth, kPageHeight);
    // Copies a w x h part of picture to (left, top), starting at source column sx and leaving key
    // pixels out. For corner column 2, sx is 16, so source columns 16 to 23 are read. It does no
    // clipping of its own.
    const auto paint = [&](const TestPicture &picture, int left, int top, int sx, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (picture.pixels[std::size_t(y * picture.width + sx + x)] != kMagenta)
                    expected.At(left + x, top + y) = picture.pixels[std::size_t(y * picture.width + sx + x)];
    };
    // The order of these calls is the expected stacking. Before the corners go on, (20, 20) is
    // green from the front sticker, (15, 25) is blue through that sticker's key column, and (15,
    // 15) is scene because the hole of the back sticker lies there too.
    paint(Sticker(RGB(0, 0, 200), true), 0, 0, 0, 30, 30);
    paint(Sticker(RGB(0, 150, 0), false), 15, 15, 0, 30, 30);
    for (const DecorationDesc &corner : g_pageCorners)
        paint(Corners(), corner.x, corner.y, 8 * corner.column, 8, 8);

    const CBitmap24 &buffer = *m_view.GetBuffer();
    // The counter goes up only on a mismatch, as && stops early otherwise. The first four wrong
    // pixels are named and the rest just counted, so a broken page does not flood the output.
    int wrong = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (Pixel(buffer, x, y) != expected.At(x, y) && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y;
    EXPECT_EQ(wrong, 0);

    // A rectangle is composed afresh inside itself and nowhere else.
    std::fill(buffer.GetPixels(), buffer.GetPixels() + buffer.GetImageSize(), BYTE(0));
    // Right and bottom are exclusive: (39, 24) is the last pixel inside and (40, 20) the first one
    // past the right edge. The buffer was zeroed and nothing expected at the outside points is
    // black, so black there means untouched.
    const RECT part{20, 20, 40, 25};
    m_view.Render(&part);
    EXPECT_EQ(Pixel(buffer, 20, 20), expected.At(20, 20));
    EXPECT_EQ(Pixel(buffer, 39, 24), expected.At(39, 24));
    EXPECT_EQ(Pixel(buffer, 19, 20), kBlack) << "the sticker is drawn only inside the rectangle";
    EXPECT_EQ(Pixel(buffer, 40, 20), kBlack);
    EXPECT_EQ(Pixel(buffer, 3, 3), kBlack) << "the corner lies outside: not drawn";
}

TEST_F(PageDocument, StickersAreCreatedInFrontAndReportedOrRefused)
{
    m_document.SetPage(nullptr, "\\data6\\p0001.dat", g_pageCorners);
    // Empties the list of dirty rectangles left by SetPage, so that the single one found below
    // belongs to the sticker.
    m_view.Flush(nullptr);
    CSprite *first = m_document.CreateSticker("\\data6\\s0101.dat", 0, 400, 300);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(first->GetFlip(), 0);
    ASSERT_EQ(m_view.GetDirtyRects().size(), 1u) << "a new sticker is marked for redrawing";
    EXPECT_EQ(m_view.GetDirtyRects().front().left, 400);

    ClearLog();
    // SetUp writes no such file. The call returns null, logs both the open and the load failure,
    // and leaves the list at four corners and one sticker.
    EXPECT_EQ(m_document.CreateSticker("\\data6\\s0828.dat", 223, 0, 0), nullptr);
    EXPECT_EQ(LoggedMessages(), (Lines{"Failed to open file", "Failed to load Sprite; LPSTR"}));
    EXPECT_EQ(m_document.GetSpriteList().GetCount(), 5);

    m_document.DeleteSprites();
    EXPECT_EQ(m_document.GetSpriteList().GetCount(), 0);
}

TEST_F(PageDocument, ABackgroundNeedsAViewAndABadSceneKeepsTheSceneButNoSticker)
{
    CAnimDocBase alone;
    ClearLog();
    EXPECT_FALSE(alone.SetBackground(nullptr, nullptr));
    // The test never deletes this scene: it is handed over to the document, which goes on holding
    // it although the call returns false.
    auto *scene = new CBitmap24(10, 10);
    EXPECT_FALSE(alone.SetBackground(nullptr, scene));
    EXPECT_EQ(alone.GetBackground(), scene) << "kept even without a view";
    // Two calls were refused but one message was logged, so just one of them complains about the
    // view.
    EXPECT_EQ(LoggedMessages(), Lines{"CAnimView not available in CAnimDocBase::SetBackground"});

    m_document.SetPage(nullptr, "\\data6\\p0001.dat", g_pageCorners);
    m_document.CreateSticker("\\data6\\s0101.dat", 0, 5, 5);
    const CBitmap24 *before = m_document.GetBackground();
    ClearLog();
    // This file does not exist. The old scene stays, by the same pointer, while the sprites are
    // replaced and IsPageSet turns false.
    m_document.SetPage(nullptr, "\\data6\\p0000.dat", g_pageCorners);
    EXPECT_EQ(LoggedMessages(), Lines{"Failed to open file"});
    EXPECT_EQ(m_document.GetBackground(), before);
    // The old page's sticker would otherwise be saved into the new page's file.
    EXPECT_EQ(m_document.GetSpriteList().GetCount(), 4) << "old sprites go, corners are added";
    EXPECT_FALSE(m_document.IsPageSet());

    // A null corner table adds no corners, so the count falls to 0, and a scene that loads makes
    // IsPageSet true again.
    m_document.SetPage(nullptr, "\\data6\\p0001.dat", nullptr);
    EXPECT_EQ(m_document.GetSpriteList().GetCount(), 0) << "a new scene clears the page";
    EXPECT_TRUE(m_document.IsPageSet());
}

// The print image of a page: black, white rounded corners, the page with black rounded
// corners two pixels in.
TestPicture ExpectedPrint(const TestPicture &page)
{
    const int w = page.width, h = page.height;
    TestPicture rounded = page;
    // Entry i is the number of pixels coloured from each side in row i, counted from the top and
    // also from the bottom. Row 0 of the page loses 7 pixels at each end and rows 4 to 6 lose one.
    const int buffer[] = {7, 4, 3, 2, 1, 1, 1};
    const int print[] = {6, 4, 3, 2, 1, 1};
    const auto round = [](TestPicture &p, const int *table, int n, COLORREF colour) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < table[i]; ++j) {
                p.At(j, i) = p.At(j, p.height - 1 - i) = colour;
                p.At(p.width - 1 - j, i) = p.At(p.width - 1 - j, p.height - 1 - i) = colour;
            }
    };
    round(rounded, buffer, 7, kBlack);
    // The page must be copied in after the white corners are drawn. Row 2 of the print table
    // whitens columns 0 to 2, but (2, 2) is already page pixel (0, 0), and the copy turns it black
    // again.
    TestPicture image(w + 4, h + 4, kBlack);
    round(image, print, 6, kWhite);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x + 2, y + 2) = rounded.At(x, y);
    return image;
}

TEST_F(PageDocument, ThePrintImageIsThePageFramedWithRoundedCorners)
{
    m_folder.WriteFile("data6/small.dat", Bitmap24File(Scene(40, 30)));
    m_document.SetBackgroundFromFile(nullptr, "\\data6\\small.dat");
    // The frame adds two pixels on every side: 40 x 30 becomes 44 x 34. The canvas has that same
    // size, so the print is one to one and can be compared pixel by pixel.
    const RECT print = m_view.GetPrintRect();
    ASSERT_TRUE(print.right == 44 && print.bottom == 34);

    CCanvas canvas(44, 34);
    ClearLog();
    m_view.PrintPage(canvas.Dc(), 0, 0, 44, 34);
    EXPECT_EQ(LoggedMessages(), (Lines{"rcDIB.left 0 top 0 right 40 bottom 30",
                                       "rcDraw->left 0 top 0 right 44 bottom 34",
                                       "COffScreenBufferView::DrawToPrinter: Using StretchDIBits to draw"}));
    const TestPicture expected = ExpectedPrint(Scene(40, 30));
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 44; ++x)
            EXPECT_EQ(canvas.At(x, y), expected.pixels[std::size_t(y * 44 + x)]) << x << ", " << y;
    EXPECT_EQ(Pixel(*m_view.GetBuffer(), 39, 29), kBlack) << "the buffer keeps its black corners";

    // Stretched to twice the size, each image pixel covers two by two.
    CCanvas twice(88, 68);
    m_view.DrawToPrinter(twice.Dc(), 0, 0, 88, 68);
    // Canvas pixel (24, 25) halves to image pixel (12, 12), which is page pixel (10, 10) once the
    // frame is taken off. Likewise (10, 0) falls on image column 5, the last white one in row 0,
    // and (12, 0) on column 6, the first black one.
    EXPECT_EQ(twice.At(24, 25), SceneColour(10, 10));
    EXPECT_EQ(twice.At(10, 0), kWhite);
    EXPECT_EQ(twice.At(12, 0), kBlack);
}

TEST_F(PageDocument, ThePrintedAlbumPageKeepsThePageUnchangedInsideTheFrame)
{
    // Without corners or stickers the page is the bare scene, so SceneColour gives the expected
    // pixels directly.
    m_document.SetPage(nullptr, "\\data6\\p0001.dat", nullptr);
    const RECT print = m_view.GetPrintRect();
    ASSERT_TRUE(print.right == 848 && print.bottom == 592);
    CCanvas canvas(848, 592);
    m_view.PrintPage(canvas.Dc(), 0, 0, 848, 592);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(5, 0), kWhite);
    EXPECT_EQ(canvas.At(6, 0), kBlack);
    // Row 10 lies below the six rows that the white corner reaches, so the two-pixel frame shows
    // its plain black here.
    EXPECT_EQ(canvas.At(1, 10), kBlack);
    EXPECT_EQ(canvas.At(2, 2), kBlack) << "page pixel (0, 0), rounded";
    EXPECT_EQ(canvas.At(12, 12), SceneColour(10, 10));
    EXPECT_EQ(canvas.At(847, 591), kWhite);
}

} // namespace
