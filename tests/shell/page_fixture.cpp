/*
 * Builds the little album that page tests run against. Before each test, SetUp writes solid,
 * two-halved and holed bitmaps into the home folder, records that folder, then opens a main window
 * with the page as its child. TearDown removes the windows, and two helpers turn page points into
 * screen points and read single pixels.
 */
#include "page_fixture.h"

#include "imaging/bitmap_files.h"
#include "test_window.h"
#include "storage/file_manager.h"

namespace {

// Red and blue are both 255, so the value reads the same in RGB or BGR order.
constexpr COLORREF kMagenta = 0x00FF00FF;

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

TestPicture Halves(COLORREF left, COLORREF right)
{
    TestPicture picture(30, 20, left);
    for (int y = 0; y < 20; ++y)
        for (int x = 15; x < 30; ++x)
            picture.At(x, y) = right;
    return picture;
}

// The hole covers 15 to 24 on both axes, leaving a 15 pixel rim on each side: 15 + 10 + 15 = 40.
TestPicture Ring()
{
    TestPicture ring(40, 40, RGB(0, 160, 0));
    for (int y = 15; y < 25; ++y)
        for (int x = 15; x < 25; ++x)
            ring.At(x, y) = kMagenta;
    return ring;
}

} // namespace

void PageFixture::WriteDataFiles()
{
    m_folder.WriteFile("data6/p0000.dat", Bitmap24File(TestPicture(844, 588, RGB(10, 20, 30))));
    m_folder.WriteFile("data6/p0001.dat", Bitmap24File(TestPicture(844, 588, RGB(120, 200, 120))));
    m_folder.WriteFile("data6/p0002.dat", Bitmap24File(TestPicture(844, 588, RGB(30, 20, 10))));
    // Four opaque 8 x 8 corner cells.
    m_folder.WriteFile("data6/m0002.dat", Bitmap24File(TestPicture(32, 8, RGB(40, 40, 40))));
    m_folder.WriteFile("data6/s0101.dat", Bitmap24File(Ring()));
    m_folder.WriteFile("data6/s0102.dat", Bitmap24File(Halves(kLeftColour, kRightColour)));
    m_folder.WriteFile("data6/s0102m.dat", Bitmap24File(Halves(kRightColour, kLeftColour)));
    m_folder.WriteFile("data6/s0301.dat", Bitmap24File(TestPicture(20, 20, RGB(250, 250, 0))));
    m_folder.WriteFile("data6/s0328.dat", Bitmap24File(TestPicture(20, 20, RGB(0, 250, 250))));
}

void PageFixture::SetUp()
{
    WriteDataFiles();
    CFileManager::RecordHomeFolder();

    m_main = CreateTestWindow("PageFixtureWindow", PlainProc, WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768);
    // Wine without a display makes no windows; the Linux layer always does.
    if (m_main == nullptr)
        GTEST_SKIP() << "this system makes no windows here";
    m_page = CreateTestWindow("PageFixtureWindow", PlainProc, WS_CHILD | WS_VISIBLE, 90, 90, 844, 588, m_main);
    ASSERT_NE(m_page, nullptr);
}

void PageFixture::TearDown()
{
    // Destroying the main window also destroys its child page. The handle is null after a skipped
    // SetUp, since TearDown still runs then.
    if (m_main != nullptr)
        DestroyWindow(m_main);
}

POINT PageFixture::OnScreen(int x, int y) const
{
    // Neither window has a border, so page point (5, 5) becomes (95, 95).
    POINT point{x, y};
    ClientToScreen(m_page, &point);
    return point;
}

COLORREF PictureColour(const CBitmap24 &picture, int x, int y)
{
    COLORREF colour = 0;
    picture.GetPixel(x, y, colour);
    return colour;
}
