/*
 * Checks the bytes of a dialog template and the behaviour of dialogs run from it: their size,
 * place, result and background. The template test walks the raw block with a small reader, so its
 * reads must follow the order of the fields. The window tests run modal dialogs that close
 * themselves, and the dialog procedures report through file-level variables that the test reads
 * once the dialog has returned.
 */
#include "controls/bitmap_dialog.h"

#include "imaging/bitmap_files.h"
#include "shell/test_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads the template's little-endian fields in order.
class CTemplateReader {
public:
    // Keeps only the pointer, with no copy and no length, so the block has to stay locked while
    // the reader is in use.
    explicit CTemplateReader(const BYTE *bytes) : m_bytes(bytes) {}
    WORD Word()
    {
        WORD value;
        std::memcpy(&value, m_bytes + m_at, sizeof(value));
        m_at += sizeof(value);
        return value;
    }
    DWORD Dword()
    {
        DWORD value;
        std::memcpy(&value, m_bytes + m_at, sizeof(value));
        m_at += sizeof(value);
        return value;
    }
    std::u16string Text()
    {
        std::u16string text;
        // The terminating zero is consumed too, so an empty string still moves the position on by
        // two bytes.
        for (WORD c = Word(); c != 0; c = Word())
            text += static_cast<char16_t>(c);
        return text;
    }
    std::size_t Position() const { return m_at; }

private:
    const BYTE *m_bytes;
    std::size_t m_at = 0;
};

TEST(BuildDialogTemplate, WritesTheHintLayoutInDialogUnits)
{
    // With the system font's 8 x 16 base units the dialog is 180 x 180 units and the
    // button stands at (57, 148) with 64 x 25.
    const LONG units = GetDialogBaseUnits();
    const int baseX = LOWORD(units);
    const int baseY = HIWORD(units);
    ASSERT_GT(baseX, 0);
    ASSERT_GT(baseY, 0);

    // The caller owns the returned block: it is locked to get at the bytes, then unlocked and
    // freed at the end.
    HGLOBAL block = BuildDialogTemplate(g_dialogDescriptions[0]);
    ASSERT_NE(block, nullptr);
    const auto *bytes = static_cast<const BYTE *>(GlobalLock(block));
    CTemplateReader in(bytes);

    EXPECT_EQ(in.Dword(), static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(in.Dword(), 0u);           // extended style
    EXPECT_EQ(in.Word(), 1);             // one item
    EXPECT_EQ(in.Word(), 0);             // x, not converted
    EXPECT_EQ(in.Word(), 0);             // y
    EXPECT_EQ(in.Word(), 180 * 8 / baseX);
    EXPECT_EQ(in.Word(), 180 * 16 / baseY);
    EXPECT_EQ(in.Text(), u"");           // no menu
    EXPECT_EQ(in.Text(), u"");           // the dialog class
    EXPECT_EQ(in.Text(), u"");           // no title; no font without DS_SETFONT

    // The item has to start on a DWORD boundary. The fixed fields take 4 + 4 + 5 * 2 = 18 bytes
    // and the three empty strings 6 more, so the position is 24 and there is no padding to skip.
    EXPECT_EQ(in.Position() % 4, 0u);
    EXPECT_EQ(in.Dword(), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | BS_OWNERDRAW));
    EXPECT_EQ(in.Dword(), 0u);
    EXPECT_EQ(in.Word(), 57 * 8 / baseX);
    EXPECT_EQ(in.Word(), 148 * 16 / baseY);
    EXPECT_EQ(in.Word(), 64 * 8 / baseX);
    EXPECT_EQ(in.Word(), 25 * 16 / baseY);
    EXPECT_EQ(in.Word(), IDOK);
    EXPECT_EQ(in.Text(), u"BUTTON");
    EXPECT_EQ(in.Text(), u"&OK");
    // This word ends the item at byte 66: 24 + 18 for the fixed fields + 14 for BUTTON + 8 for &OK
    // + 2, each string counted with its terminator.
    EXPECT_EQ(in.Word(), 0); // no creation data
    // The rest of the block stays zero.
    for (std::size_t i = in.Position(); i < 4096; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;

    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(BuildDialogTemplate, RefusesALayoutThatDoesNotFitTheBlock)
{
    // 3000 characters take 6000 bytes as UTF-16, more than the 4096 bytes the test above reads.
    const std::u16string longTitle(3000, u'x');
    const DialogDescription tooLong{WS_POPUP, 0, 0, 10, 10, u"", u"", longTitle.c_str(), 0, nullptr, nullptr};
    EXPECT_EQ(BuildDialogTemplate(tooLong), nullptr);
}

} // namespace

namespace {

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

class DialogWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_main = CreateTestWindow("DialogTestOwner", OwnerProc, WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768);
        // Wine without a display makes no windows; the Linux layer always does.
        if (m_main == nullptr)
            GTEST_SKIP() << "this system makes no windows here";
    }
    // GoogleTest runs TearDown even when SetUp skipped the test, so m_main may still be null.
    void TearDown() override
    {
        if (m_main != nullptr)
            DestroyWindow(m_main);
    }

    HWND m_main = nullptr;
};

TEST_F(DialogWindowsTest, CentreDialogPlacesADialogInTheMiddleOfItsOwner)
{
    HWND dialog = CreateTestWindow("DialogTestOwner", OwnerProc, WS_POPUP | WS_VISIBLE, 0, 0, 360, 360, m_main);
    ASSERT_NE(dialog, nullptr);
    // The owner stands at the screen origin, so the centre is (1024 - 360) / 2 = 332 and (768 -
    // 360) / 2 = 204. The second argument shifts the top only: -4 gives 200.
    CentreDialog(dialog, 0);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.left, 332);
    EXPECT_EQ(rect.top, 204);
    EXPECT_EQ(rect.right - rect.left, 360);
    EXPECT_EQ(rect.bottom - rect.top, 360);
    CentreDialog(dialog, -4);
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.left, 332);
    EXPECT_EQ(rect.top, 200);
    DestroyWindow(dialog);
}

RECT s_shownAt{};
const char *s_background = nullptr;

// The hint dialog as the album runs it; it records where it stands and closes itself
// as the Escape key would.
INT_PTR CALLBACK ClosingHintProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // HintDialogProc goes first, so the rectangle recorded below includes any move it makes on
    // WM_INITDIALOG.
    const INT_PTR handled = HintDialogProc(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        s_background = reinterpret_cast<const char *>(lParam);
        GetWindowRect(dialog, &s_shownAt);
        // Posted rather than sent, so that the dialog finishes opening before its modal loop
        // handles the cancel.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return handled;
}

TEST_F(DialogWindowsTest, AHintDialogIsThePictureSizeCentredOverTheMainWindow)
{
    const INT_PTR result =
        RunBitmapDialog(m_main, g_dialogDescriptions[0], ClosingHintProc, "NewStkrDialogBkg");
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_STREQ(s_background, "NewStkrDialogBkg");
    const LONG units = GetDialogBaseUnits();
    // Dividing before multiplying repeats the rounding to whole units in the template. With 8 x 16
    // base units this gives 180 * 8 / 4 = 360 wide and 180 * 16 / 8 = 360 high.
    const int width = 180 * 8 / LOWORD(units) * LOWORD(units) / 4;
    const int height = 180 * 16 / HIWORD(units) * HIWORD(units) / 8;
    EXPECT_EQ(s_shownAt.right - s_shownAt.left, width);
    EXPECT_EQ(s_shownAt.bottom - s_shownAt.top, height);
    EXPECT_EQ(s_shownAt.left, (1024 - width) / 2);
    EXPECT_EQ(s_shownAt.top, (768 - height) / 2);
}

constexpr UINT kOpenAnother = WM_APP + 1;
HWND s_owner = nullptr;
const CCanvas *s_repainted = nullptr;

// A hint dialog that opens a second one over itself, and once that has closed paints
// its own background again into the test's canvas.
INT_PTR CALLBACK HintUnderAnotherProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kOpenAnother) {
        // Returns only after the second dialog has closed, so the erase below asks the first
        // dialog for its background when the other one was the last to open.
        RunBitmapDialog(s_owner, g_dialogDescriptions[0], ClosingHintProc, "MoveStkrDialogBkg");
        SendMessageA(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(s_repainted->Dc()), 0);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    const INT_PTR handled = HintDialogProc(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG)
        PostMessageA(dialog, kOpenAnother, 0, 0);
    return handled;
}

TEST_F(DialogWindowsTest, EachDialogRepaintsItsOwnBackgroundAfterAnotherOpenedOverIt)
{
    CCanvas repainted(360, 360);
    CCanvas own(360, 360);
    CCanvas other(360, 360);
    PaintBitmapResource(own.Dc(), "FlipStkrDialogBkg", 0, 0);
    PaintBitmapResource(other.Dc(), "MoveStkrDialogBkg", 0, 0);
    s_owner = m_main;
    s_repainted = &repainted;
    EXPECT_EQ(RunBitmapDialog(m_main, g_dialogDescriptions[0], HintUnderAnotherProc, "FlipStkrDialogBkg"), IDOK);
    EXPECT_STREQ(s_background, "MoveStkrDialogBkg"); // the second dialog did open

    int unlikeOwn = 0;
    int unlikeOther = 0;
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 360; ++x) {
            unlikeOwn += repainted.At(x, y) != own.At(x, y) ? 1 : 0;
            unlikeOther += repainted.At(x, y) != other.At(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(unlikeOwn, 0);
    // Shows that the two pictures differ; if they were alike, the zero above would not tell which
    // one was painted.
    EXPECT_GT(unlikeOther, 0);
}

} // namespace
