// The owner-drawn push button against the sequences recorded from real Windows: what
// it draws (WM_DRAWITEM action and state, each after WM_CTLCOLORBTN), when it takes the
// focus and the capture, and when it reports BN_CLICKED.
#include "message_log.h"

#include "user/desktop_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using controls_test::Pump;
using controls_test::TakeLog;
using Lines = std::vector<std::string>;

// Shows up as the 7 in the expected "COMMAND 7 0 button" lines.
constexpr int kId = 7;

// Packs a point relative to the button's own corner. A negative coordinate wraps within its 16
// bits, -3 becoming 0xFFFD, so the receiver has to read it as signed.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Gives each test a 100 x 40 owner-drawn button in a logging parent, already painted, without the
// focus and with an empty log.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controls_test::StartHeadlessLayer();
        m_parent = controls_test::CreateLoggingWindow(0, 0, 400, 300);
        ASSERT_NE(m_parent, nullptr);
        m_button = CreateWindowExA(0, "button", "OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 100, 40,
                                   m_parent, reinterpret_cast<HMENU>(kId), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_button, nullptr);
        // Attached after creation, so the messages of creating the button are not logged.
        controls_test::LogMessagesOf(m_button);
        UpdateWindow(m_parent);
        Pump();
        SetFocus(m_parent);
        Pump();
        // Drops what painting and the focus change logged, so that a test sees just the messages
        // it causes.
        TakeLog();
    }
    // The hook is shared by all tests; left set, it would run inside the next test's clicks.
    void TearDown() override { controls_test::g_onCommand = nullptr; }

public:
    // Public because the steps of the cases are lambdas outside the class and call it on the
    // fixture.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(m_button, message, wParam, lParam);
    }

protected:
    HWND m_parent = nullptr;
    HWND m_button = nullptr;
};

TEST(SystemClassesTest, ExistBeforeTheProgramRegistersAnything)
{
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    // Class names ignore case: the tests create their windows as "button".
    EXPECT_TRUE(GetClassInfoExA(nullptr, "BUTTON", &info));
    EXPECT_NE(info.lpfnWndProc, nullptr);
    EXPECT_TRUE(GetClassInfoExA(nullptr, "#32770", &info));
    EXPECT_EQ(info.lpfnWndProc, DefDlgProcA);
}

TEST_F(ButtonTest, FirstShowDrawsTheWholeButtonWithoutTakingTheFocus)
{
    // A second button, created hidden and not logged itself, so the parent's drawing request is
    // the single line expected.
    HWND other = CreateWindowExA(0, "button", "", WS_CHILD | BS_OWNERDRAW, 200, 10, 50, 50, m_parent,
                                 reinterpret_cast<HMENU>(8), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(other, SW_SHOW);
    UpdateWindow(other);
    EXPECT_EQ(TakeLog(), (Lines{"DI 1 0x0"}));
    EXPECT_EQ(GetFocus(), m_parent);
}

// Each case: whether the button has the focus first, what it receives, and what follows.
struct ButtonCase {
    const char *name;
    bool focused;
    std::function<void(ButtonTest &)> steps;
    Lines expected;
};

// Test names print the case's name rather than its bytes.
void PrintTo(const ButtonCase &c, std::ostream *out)
{
    *out << c.name;
}

class ButtonCaseTest : public ButtonTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonCaseTest, SendsTheObservedMessages)
{
    const ButtonCase &c = GetParam();
    // The focus is given before the log is emptied, so the expected lines of a focused case start
    // with its own steps.
    if (c.focused) {
        SetFocus(m_button);
        Pump();
        TakeLog();
    }
    c.steps(*this);
    EXPECT_EQ(TakeLog(), c.expected);
}

// In "DI action state" the action is 1 for the whole button, 2 for a change of the pressed state
// and 4 for a change of focus. The state adds 0x1 for pressed and 0x10 for focused, so 0x11 is
// both.
const ButtonCase kCases[] = {
    {"PressWithoutFocus", false,
     [](ButtonTest &b) { b.Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5)); },
     {"SETFOCUS", "DI 4 0x10", "BM_SETSTATE 1", "DI 2 0x11"}},
    {"PressWithFocus", true,
     [](ButtonTest &b) { b.Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5)); },
     {"BM_SETSTATE 1", "DI 2 0x11"}},
    {"ReleaseInside", true,
     [](ButtonTest &b) {
         b.Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
         // (99, 39) is the last pixel of the 100 x 40 button and still counts as inside, so the
         // command follows.
         b.Send(WM_LBUTTONUP, 0, At(99, 39));
     },
     {"BM_SETSTATE 1", "DI 2 0x11", "BM_SETSTATE 0", "DI 2 0x10", "CAPTURECHANGED", "COMMAND 7 0 button"}},
    {"DragOutTwiceAndBack", true,
     [](ButtonTest &b) {
         b.Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
         b.Send(WM_MOUSEMOVE, MK_LBUTTON, At(150, 5));
         // The second move outside changes nothing, yet sends BM_SETSTATE 0 and draws again; the
         // expected lines hold that pair twice.
         b.Send(WM_MOUSEMOVE, MK_LBUTTON, At(-3, 5)); // left of the button: negative
         b.Send(WM_MOUSEMOVE, MK_LBUTTON, At(50, 20));
     },
     {"BM_SETSTATE 1", "DI 2 0x11", "BM_SETSTATE 0", "DI 2 0x10", "BM_SETSTATE 0", "DI 2 0x10", "BM_SETSTATE 1",
      "DI 2 0x11"}},
    {"ReleaseOutside", true,
     [](ButtonTest &b) {
         b.Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
         // 60 is below the button's height of 40. The button comes up here, so the release just
         // gives back the capture, without a command.
         b.Send(WM_MOUSEMOVE, MK_LBUTTON, At(5, 60));
         b.Send(WM_LBUTTONUP, 0, At(5, 60));
     },
     {"BM_SETSTATE 1", "DI 2 0x11", "BM_SETSTATE 0", "DI 2 0x10", "CAPTURECHANGED"}},
    {"SetStateWithFocus", true,
     [](ButtonTest &b) {
         EXPECT_EQ(b.Send(BM_SETSTATE, TRUE), 0);
         // Setting the state it already has still redraws the button.
         b.Send(BM_SETSTATE, TRUE);
         EXPECT_EQ(b.Send(BM_SETSTATE, FALSE), 0);
     },
     {"BM_SETSTATE 1", "DI 2 0x11", "BM_SETSTATE 1", "DI 2 0x11", "BM_SETSTATE 0", "DI 2 0x10"}},
    {"SetStateWithoutFocus", false,
     [](ButtonTest &b) {
         b.Send(BM_SETSTATE, TRUE);
         b.Send(BM_SETSTATE, FALSE);
     },
     {"BM_SETSTATE 1", "DI 2 0x1", "BM_SETSTATE 0", "DI 2 0x0"}},
    {"Space", true,
     [](ButtonTest &b) {
         b.Send(WM_KEYDOWN, VK_SPACE, 0x00390001);
         // Bit 30 of the last value says that the key was already down, which marks a repeat. The
         // key-up below has bits 30 and 31 set.
         b.Send(WM_KEYDOWN, VK_SPACE, 0x40390001); // the key repeating changes nothing
         b.Send(WM_CHAR, ' ', 0x00390001);
         b.Send(WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
     },
     {"BM_SETSTATE 1", "DI 2 0x11", "BM_SETSTATE 0", "DI 2 0x10", "CAPTURECHANGED", "COMMAND 7 0 button"}},
    {"ReturnOutsideADialog", true,
     [](ButtonTest &b) {
         // No dialog loop is there to turn Return into a click, and the button itself ignores the
         // key.
         b.Send(WM_KEYDOWN, VK_RETURN, 0x001C0001);
         b.Send(WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001u));
     },
     {}},
};

// The case names become part of the test names, so they may hold just letters and digits.
INSTANTIATE_TEST_SUITE_P(ObservedSequences, ButtonCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ButtonCase> &info) { return info.param.name; });

TEST_F(ButtonTest, CapturesWhilePressedAndReleasesAfter)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(GetCapture(), m_button);
    EXPECT_EQ(GetFocus(), m_button);
    Send(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, GetStateReportsPushedAndFocus)
{
    // The parent has the focus after SetUp, so neither flag is set at first.
    EXPECT_EQ(Send(BM_GETSTATE), 0);
    Send(BM_SETSTATE, TRUE);
    EXPECT_EQ(Send(BM_GETSTATE), BST_PUSHED);
    Send(BM_SETSTATE, FALSE);
    SetFocus(m_button);
    EXPECT_EQ(Send(BM_GETSTATE), BST_FOCUS);
    Send(BM_SETSTATE, TRUE);
    EXPECT_EQ(Send(BM_GETSTATE), BST_PUSHED | BST_FOCUS);
}

TEST_F(ButtonTest, LosingTheFocusInsideTheCommandRedrawsTwice)
{
    // Moves the focus away while the button is still handling the release that sent the command.
    controls_test::g_onCommand = [](HWND parent) { SetFocus(parent); };
    SetFocus(m_button);
    Pump();
    TakeLog();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    Send(WM_LBUTTONUP, 0, At(5, 5));
    // The loss of focus is drawn at once, inside the click; the second drawing comes from the
    // paint that Pump delivers.
    EXPECT_EQ(TakeLog(), (Lines{"BM_SETSTATE 1", "DI 2 0x11", "BM_SETSTATE 0", "DI 2 0x10", "CAPTURECHANGED",
                                "COMMAND 7 0 button", "KILLFOCUS", "DI 4 0x0"}));
    Pump();
    EXPECT_EQ(TakeLog(), (Lines{"PAINT", "DI 1 0x0"}));
}

TEST_F(ButtonTest, LosingTheDesktopFocusRedrawsTwiceToo)
{
    SetFocus(m_button);
    Pump();
    TakeLog();
    // Stands for the desktop taking the focus from the whole program. No Pump is needed for the
    // first redraw.
    platform::user::desktop::FocusChanged(false);
    EXPECT_EQ(TakeLog(), (Lines{"KILLFOCUS", "DI 4 0x0"}));
    Pump();
    EXPECT_EQ(TakeLog(), (Lines{"PAINT", "DI 1 0x0"}));
    platform::user::desktop::FocusChanged(true);
    EXPECT_EQ(GetFocus(), m_parent); // back to the top-level window, not to the button
}

TEST_F(ButtonTest, AnotherWindowTakingTheCaptureEndsThePressWithoutAClick)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    TakeLog();
    // Taking the capture tells the button, which comes up. The release that follows finds no press
    // to finish, so no COMMAND line is expected.
    SetCapture(m_parent);
    Send(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(TakeLog(), (Lines{"CAPTURECHANGED", "BM_SETSTATE 0", "DI 2 0x10"}));
    // The parent holds the capture now; give it back so that it does not outlast the test.
    ReleaseCapture();
}

} // namespace
