// The pointer and the keyboard: WM_SETCURSOR and the mouse messages, capture,
// clipping, leave tracking, focus and activation, as the desktop reports its input.
#include "user_test_support.h"

#include "user/desktop_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace user_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace desktop = platform::user::desktop;

namespace {

constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The main window (0, 0)-(400, 300) with a button at (100, 100)-(160, 160).
struct Screen {
    // Must stay before button, whose initialiser uses it as the parent; members are initialised in
    // the order they are declared.
    HWND main = Make("main", kPopup, {0, 0, 400, 300});
    HWND button = Make("button", kChild, {100, 100, 160, 160}, main);
    // Delivers what making the windows has queued, so that it does not mix with the input a test
    // sends afterwards.
    Screen() { Pump(); }
};

TEST(Input, SetCursorGoesToTheWindowUnderThePointerThenTheMove)
{
    Screen s;
    Watch({WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    // All three events are reported before anything is pumped, and still each one keeps its own
    // messages in order. Positions in the mouse messages are relative to the button: (110, 120) -
    // (100, 100) = (10, 20). The number after them is the button state, 1 (MK_LBUTTON) for the
    // press and 0 again for the release.
    desktop::PointerMoved({110, 120});
    desktop::PointerButton(MK_LBUTTON, true, {110, 120});
    desktop::PointerButton(MK_LBUTTON, false, {110, 120});
    Pump();
    // The child's default handling asks the parent first, with the same parameters.
    EXPECT_THAT(Take(), ElementsAre("button WM_SETCURSOR button 1 WM_MOUSEMOVE", "main WM_SETCURSOR button 1 WM_MOUSEMOVE",
                                    "button WM_MOUSEMOVE 10,20 0", "button WM_SETCURSOR button 1 WM_LBUTTONDOWN",
                                    "main WM_SETCURSOR button 1 WM_LBUTTONDOWN", "button WM_LBUTTONDOWN 10,20 1",
                                    "button WM_SETCURSOR button 1 WM_LBUTTONUP", "main WM_SETCURSOR button 1 WM_LBUTTONUP",
                                    "button WM_LBUTTONUP 10,20 0"));
}

TEST(Input, ParentAnsweringSetCursorEndsTheForwarding)
{
    Screen s;
    // Neither TRUE nor FALSE, so the last check also fails if the child is never asked.
    LRESULT childAnswer = -1;
    SetHandler([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_SETCURSOR)
            return std::nullopt;
        if (window == s.main)
            return TRUE;
        // The default handling sends the message to the parent, which answers TRUE through this
        // same handler. That answer has to come back here as the result.
        childAnswer = DefWindowProcA(window, message, wParam, lParam);
        return childAnswer;
    });
    desktop::PointerMoved({120, 120});
    Pump();
    EXPECT_EQ(childAnswer, TRUE);
}

TEST(Input, MovesMergeWhileWaiting)
{
    Screen s;
    Watch({WM_MOUSEMOVE});
    desktop::PointerMoved({101, 101});
    desktop::PointerMoved({102, 102});
    desktop::PointerMoved({103, 103});
    Pump();
    // Only the last position is left: (103, 103) - (100, 100) = (3, 3).
    EXPECT_THAT(Take(), ElementsAre("button WM_MOUSEMOVE 3,3 0"));
}

TEST(Input, CaptureTakesEveryMoveWithSignedCoordinatesAndNoSetCursor)
{
    Screen s;
    Watch({WM_SETCURSOR, WM_MOUSEMOVE, WM_CAPTURECHANGED});
    // SetCapture returns the window that held the capture before, here none.
    EXPECT_EQ(SetCapture(s.button), nullptr);
    desktop::PointerMoved({20, 30});
    desktop::PointerMoved({10, 10}); // merged with the previous move
    Pump();
    desktop::PointerMoved({300, 250});
    Pump();
    EXPECT_EQ(SetCapture(s.main), s.button);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // The button gets moves outside itself, counted from its own corner: (10, 10) becomes (-90,
    // -90) and (300, 250) becomes (200, 150). The window losing the capture is told who takes it;
    // a plain release names nobody, which is logged as 0.
    EXPECT_THAT(Take(), ElementsAre("button WM_MOUSEMOVE -90,-90 0", "button WM_MOUSEMOVE 200,150 0",
                                    "button WM_CAPTURECHANGED main", "main WM_CAPTURECHANGED 0"));
}

TEST(Input, ClipKeepsThePointerInsideAndSetCursorPosMovesIt)
{
    Screen s;
    const RECT page{90, 90, 200, 200};
    Watch({WM_MOUSEMOVE});
    desktop::PointerMoved({10, 10});
    // Setting the clip moves a pointer that is outside at once, without waiting for the next move:
    // (10, 10) becomes (90, 90).
    ClipCursor(&page);
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 90);
    EXPECT_EQ(p.y, 90);
    desktop::PointerMoved({500, 10});
    GetCursorPos(&p);
    // The right side of the clip is exclusive, so 500 stops at 200 - 1.
    EXPECT_EQ(p.x, 199);
    EXPECT_EQ(p.y, 90);
    RECT clip{};
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right, 200);
    ClipCursor(nullptr);
    Pump();
    // Throws away the moves made under the clip, so the next check sees only the one from
    // SetCursorPos.
    Take();
    EXPECT_TRUE(SetCursorPos(120, 130));
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 120);
    Pump();
    EXPECT_THAT(Take(), ElementsAre("button WM_MOUSEMOVE 20,30 0"));
    // Off the screen the pointer stops at its edge.
    desktop::PointerMoved({-5, 2000});
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 0);
    // The screen is 1024 x 768, so its last row is 767.
    EXPECT_EQ(p.y, 767);
}

TEST(Input, LeaveIsReportedOnceAfterThePointerLeavesEvenWhileCaptured)
{
    Screen s;
    Watch({WM_MOUSELEAVE, WM_MOUSEMOVE});
    desktop::PointerMoved({110, 110});
    Pump();
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, s.button, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    // With the capture the button goes on getting moves while the pointer is outside it. The leave
    // must follow the pointer's real position and not the window that receives the moves.
    SetCapture(s.button);
    desktop::PointerButton(MK_LBUTTON, true, {110, 110});
    desktop::PointerMoved({20, 20}); // out, during the drag
    Pump();
    desktop::PointerMoved({130, 130}); // back in
    Pump();
    desktop::PointerMoved({30, 30}); // out again: the tracking is not re-armed
    Pump();
    // The first move out brings the move and then the leave. That uses up the request, so the
    // second move out brings only the move. The state 1 is the left button, held since the press.
    EXPECT_THAT(Take(), ElementsAre("button WM_MOUSEMOVE 10,10 0", "button WM_MOUSEMOVE -80,-80 1",
                                    "button WM_MOUSELEAVE", "button WM_MOUSEMOVE 30,30 1",
                                    "button WM_MOUSEMOVE -70,-70 1"));
}

TEST(Input, TrackingAWindowThePointerIsNotOverReportsTheLeaveAtOnce)
{
    Screen s;
    Watch({WM_MOUSELEAVE});
    // (10, 10) is over the main window and not over the button.
    desktop::PointerMoved({10, 10});
    Pump();
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, s.button, HOVER_DEFAULT};
    EXPECT_TRUE(TrackMouseEvent(&track));
    Pump();
    EXPECT_THAT(Take(), ElementsAre("button WM_MOUSELEAVE"));
    // Not the size of the structure where window handles take 8 bytes, so the call must fail. The
    // right size is put back before the structure is used again.
    track.cbSize = 16;
    SetLastError(0);
    EXPECT_FALSE(TrackMouseEvent(&track));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Leaving the desktop window counts as leaving.
    desktop::PointerMoved({110, 110});
    Pump();
    track.cbSize = sizeof(track);
    TrackMouseEvent(&track);
    // No move comes before this, so the pointer's last known position is still over the button;
    // the report alone has to bring the leave.
    desktop::PointerLeft();
    Pump();
    EXPECT_THAT(Take(), ElementsAre("button WM_MOUSELEAVE"));
}

TEST(Input, DoubleClicksOnlyForClassesThatAskForThem)
{
    HWND main = Make("main", kPopup, {0, 0, 400, 300});
    Make("plain", kChild, {0, 0, 100, 100}, main);
    Make("double", kChild, {200, 0, 300, 100}, main, "logged-dbl");
    Pump();
    Watch({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    // Three clicks on each window, sent without a pause and at one spot, so they are close enough
    // in time and place to count as double clicks. Both points are (50, 50) inside their windows.
    for (const POINT p : {POINT{50, 50}, POINT{250, 50}})
        for (int i = 0; i < 3; ++i) {
            desktop::PointerButton(MK_LBUTTON, true, p);
            desktop::PointerButton(MK_LBUTTON, false, p);
        }
    Pump();
    // In the class that asks for it the second press becomes a double click and the third starts
    // afresh as a plain press. The other class gets three plain presses.
    EXPECT_THAT(Take(), ElementsAre("plain WM_LBUTTONDOWN 50,50 1", "plain WM_LBUTTONDOWN 50,50 1",
                                    "plain WM_LBUTTONDOWN 50,50 1", "double WM_LBUTTONDOWN 50,50 1",
                                    "double WM_LBUTTONDBLCLK 50,50 1", "double WM_LBUTTONDOWN 50,50 1"));
}

TEST(Input, KeysGoToTheFocusWindow)
{
    Screen s;
    Watch({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    SetFocus(s.button);
    desktop::KeyChanged(VK_SPACE, true, false);
    desktop::KeyChanged(VK_SPACE, false, false);
    // Messages are taken one by one instead of with Pump, because lParam has to be read and the
    // character has to be made between them.
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // A repeat count of 1 with no other bit set: the key was not down before.
    EXPECT_EQ(m.lParam, 1);
    // Posts the WM_CHAR. The key's release is already waiting at this point, and the character
    // must still be fetched ahead of it.
    TranslateMessage(&m);
    DispatchMessageA(&m);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CHAR)); // before the key goes up
    DispatchMessageA(&m);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Repeat count 1, bit 30 because the key was down before, and bit 31 because it is going up.
    // The cast drops any sign extension in a wider LPARAM.
    EXPECT_EQ(static_cast<DWORD>(m.lParam), 0xC0000001u);
    DispatchMessageA(&m);
    // The character itself is logged, so the WM_CHAR line ends in a space after the separating
    // one.
    EXPECT_THAT(Take(), ElementsAre("button WM_KEYDOWN 32", "button WM_CHAR  ", "button WM_KEYUP 32"));
}

TEST(Input, FocusMovesWithKillThenSetAndDisabledWindowsRefuseIt)
{
    Screen s;
    ASSERT_EQ(GetFocus(), s.main);
    Watch({WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE, WM_CANCELMODE});
    EXPECT_EQ(SetFocus(s.button), s.main);
    EXPECT_EQ(GetFocus(), s.button);
    // EnableWindow returns whether the window was disabled before, not whether the call succeeded.
    EXPECT_FALSE(EnableWindow(s.button, FALSE)); // it was enabled
    EXPECT_FALSE(IsWindowEnabled(s.button));
    EXPECT_EQ(GetFocus(), nullptr);
    // The refused call returns null and leaves no line in the log below.
    EXPECT_EQ(SetFocus(s.button), nullptr);
    EXPECT_TRUE(EnableWindow(s.button, TRUE)); // it was disabled
    // Disabling the focus window first cancels its mode, then takes the focus away with no
    // successor, and only then reports the new state. Enabling it again does not bring the focus
    // back, so no WM_SETFOCUS follows the last line.
    EXPECT_THAT(Take(), ElementsAre("main WM_KILLFOCUS button", "button WM_SETFOCUS main", "button WM_CANCELMODE",
                                    "button WM_KILLFOCUS 0", "button WM_ENABLE 0", "button WM_ENABLE 1"));
}

TEST(Input, FirstShowActivatesTheProgramAndLosingTheDesktopFocusDeactivatesIt)
{
    Watch({WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_PAINT});
    // Made without WS_VISIBLE, so that the ShowWindow call below is the first show and the whole
    // activation falls under the watch.
    HWND main = Make("main", WS_POPUP, {0, 0, 400, 300});
    HWND button = Make("button", kChild, {100, 100, 160, 160}, main);
    ShowWindow(main, SW_SHOWNORMAL);
    Pump();
    EXPECT_THAT(Take(), ElementsAre("button WM_SHOWWINDOW 1", "main WM_SHOWWINDOW 1", "main WM_ACTIVATEAPP 1", "main WM_NCACTIVATE 1",
                                    "main WM_ACTIVATE 1", "main WM_SETFOCUS 0", "main WM_PAINT", "button WM_PAINT"));
    EXPECT_EQ(GetActiveWindow(), main);
    // The focus is put on the child so that the loss below reaches a window other than the active
    // one. Take then drops the messages of this step.
    SetFocus(button);
    Take();
    desktop::FocusChanged(false);
    EXPECT_THAT(Take(), ElementsAre("main WM_NCACTIVATE 0", "main WM_ACTIVATE 0", "main WM_ACTIVATEAPP 0",
                                    "button WM_KILLFOCUS 0"));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // The focus comes back to the top-level window, not to the button.
    desktop::FocusChanged(true);
    EXPECT_THAT(Take(), ElementsAre("main WM_ACTIVATEAPP 1", "main WM_NCACTIVATE 1", "main WM_ACTIVATE 1",
                                    "main WM_SETFOCUS 0"));
    EXPECT_EQ(GetFocus(), main);
    // A desktop window of the layer's own (the print dialog) taking the focus is no
    // deactivation.
    desktop::SetOwnDesktopWindowOpen(true);
    desktop::FocusChanged(false);
    desktop::FocusChanged(true);
    // Cleared only after the focus is back, so that both changes fall under the flag.
    desktop::SetOwnDesktopWindowOpen(false);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST(Input, ClickOnAnInactiveWindowActivatesIt)
{
    HWND first = Make("first", kPopup, {0, 0, 100, 100});
    // Shown last, so it holds the activation when the click arrives.
    HWND second = Make("second", kPopup, {200, 0, 300, 100});
    Pump();
    ASSERT_EQ(GetActiveWindow(), second);
    desktop::PointerMoved({50, 50});
    Pump();
    Watch({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN});
    desktop::PointerButton(MK_LBUTTON, true, {50, 50});
    Pump();
    // The old window is deactivated before the clicked one is activated, and the 2 says that a
    // click did it (WA_CLICKACTIVE). The press is not swallowed by the activation: it follows as
    // an ordinary WM_LBUTTONDOWN.
    EXPECT_THAT(Take(), ElementsAre("first WM_MOUSEACTIVATE first WM_LBUTTONDOWN", "second WM_ACTIVATE 0",
                                    "first WM_ACTIVATE 2", "first WM_SETCURSOR first 1 WM_LBUTTONDOWN",
                                    "first WM_LBUTTONDOWN 50,50 1"));
    EXPECT_EQ(GetActiveWindow(), first);
    // The activation has also raised the window to the front of its siblings.
    EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), first);
}

TEST(Input, DisabledWindowGetsOnlySetCursorWithAnError)
{
    HWND owner = Make("owner", kPopup, {0, 0, 400, 300});
    HWND dialog = Make("dialog", kPopup, {100, 100, 200, 200}, owner);
    EnableWindow(owner, FALSE);
    Pump();
    Watch({WM_SETCURSOR, WM_LBUTTONDOWN, WM_MOUSEMOVE});
    desktop::PointerButton(MK_LBUTTON, true, {10, 10});
    Pump();
    // -2 is HTERROR in place of the 1 (HTCLIENT) seen on enabled windows. The press came at a new
    // position, so it brings the cursor message for a move first. Neither the move nor the press
    // itself reaches the window.
    EXPECT_THAT(Take(), ElementsAre("owner WM_SETCURSOR owner -2 WM_MOUSEMOVE", "owner WM_SETCURSOR owner -2 WM_LBUTTONDOWN"));
    EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST(Input, DesktopCloseRequestClosesTheMainWindowOrElseTheModalPopup)
{
    HWND owner = Make("owner", kPopup, {0, 0, 400, 300});
    HWND dialog = Make("dialog", kPopup, {100, 100, 200, 200}, owner);
    Pump();
    Watch({WM_CLOSE});
    SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering here keeps the default handling from destroying the owner, which the second
        // request still needs.
        if (message == WM_CLOSE)
            return 0;
        return std::nullopt;
    });
    desktop::CloseRequested();
    Pump();
    // A disabled owner stands for a running modal dialog. The same request now has to go to the
    // popup it owns.
    EnableWindow(owner, FALSE);
    desktop::CloseRequested();
    Pump();
    EXPECT_THAT(Take(), ElementsAre("owner WM_CLOSE", "dialog WM_CLOSE"));
    (void)dialog;
}

} // namespace

TEST(Input, AltF4ClosesTheTopLevelWindowOfTheFocus)
{
    // Alt and every key held with it are system keys; the close request goes to the
    // top-level window whichever of its windows has the focus, and leaves the focus
    // window standing until the top-level window goes.
    for (const char *focusName : {"main", "button"}) {
        SCOPED_TRACE(focusName);
        // With no handler the default handling does the whole chain: the system key becomes
        // WM_SYSCOMMAND with 0xf060 (SC_CLOSE), that becomes WM_CLOSE, and that destroys the
        // window.
        SetHandler(nullptr);
        // Made anew in each round, since the round ends with both windows destroyed.
        Screen s;
        const std::string focus = focusName;
        SetFocus(focus == "main" ? s.main : s.button);
        Watch({WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
        desktop::KeyChanged(VK_MENU, true, false);
        desktop::KeyChanged(VK_F4, true, false);
        Pump();
        // 18 is VK_MENU and 115 is VK_F4. The keys go to the focus window, everything after them
        // to the main window, and the parent hears of its destruction before its child.
        EXPECT_THAT(Take(), ElementsAre(focus + " WM_SYSKEYDOWN 18", focus + " WM_SYSKEYDOWN 115",
                                        "main WM_SYSCOMMAND 0xf060", "main WM_CLOSE", "main WM_DESTROY",
                                        "button WM_DESTROY"));
        // Releases both keys, so that the next round does not begin with Alt held.
        desktop::KeyChanged(VK_F4, false, false);
        desktop::KeyChanged(VK_MENU, false, false);
        Pump();
    }
}

TEST(Input, SessionEndAsksEveryTopLevelWindowThenEndsItOwnersFirst)
{
    HWND owner = Make("ending owner", kPopup, {0, 0, 400, 300});
    HWND dialog = Make("ending dialog", kPopup, {100, 100, 200, 200}, owner);
    Make("ending child", kChild, {10, 10, 20, 20}, dialog);
    Pump();
    // A window that does not handle the question agrees to the end of the session.
    EXPECT_EQ(DefWindowProcA(owner, WM_QUERYENDSESSION, 0, 0), TRUE);
    // A window that declines cannot keep the session.
    SetHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_QUERYENDSESSION && window == dialog)
            return FALSE;
        return std::nullopt;
    });
    Watch({WM_QUERYENDSESSION, WM_ENDSESSION, WM_CLOSE, WM_DESTROY});
    desktop::SessionEnding();
    std::vector<std::string> lines;
    // Keeps only the lines of this test's windows, which is why their names share a prefix.
    for (const std::string &line : Take())
        if (line.starts_with("ending "))
            lines.push_back(line);
    // Both windows are asked before either is told. The 1 in WM_ENDSESSION says that the session
    // does end, in spite of the dialog's FALSE. The child is not asked, and no window is closed or
    // destroyed on the way.
    EXPECT_THAT(lines, ElementsAre("ending owner WM_QUERYENDSESSION 0 0", "ending dialog WM_QUERYENDSESSION 0 0",
                                   "ending owner WM_ENDSESSION 1 0", "ending dialog WM_ENDSESSION 1 0"));
    // The handler refers to the local dialog variable and must not outlive this function.
    SetHandler(nullptr);
}
