// Modal dialogs from an in-memory template, built here as the album builds its bitmap
// dialogs: the dialog's size and its button's place in pixels, the focus before the
// dialog shows, the disabled owner, and the dialog keys.
#include "hint_template.h"
#include "message_log.h"
#include "user/desktop_events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using controls_test::HintTemplate;
using controls_test::Log;
using controls_test::TakeLog;
using Lines = std::vector<std::string>;

// What the dialog procedure saw, and the key it posts once the dialog runs.
struct Seen {
    // Both rectangles are in screen coordinates, so the tests subtract the dialog's corner to get
    // the button's place.
    RECT dialog{};
    RECT button{};
    bool buttonHadFocus = false;
    LPARAM initParam = 0;
    LRESULT dialogBrush = 0; // WM_CTLCOLORDLG, which the procedure leaves alone
    LRESULT staticBrush = 0; // WM_CTLCOLORSTATIC, which the procedure answers
    // Starts at -1, so that 0, a command from no control, differs from no command at all.
    LPARAM commandFrom = -1;
    bool commandFromButton = false;
    // Zero posts no key, for tests that bring their own.
    WPARAM key = 0;
};
// A dialog procedure is a plain function without access to the fixture, so both meet in this
// variable. SetUp resets it.
Seen s_seen;

// Records what it sees for the test to check afterwards, and ends the dialog with the id of
// whatever command arrives.
INT_PTR CALLBACK HintProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        s_seen.initParam = lParam;
        GetWindowRect(dialog, &s_seen.dialog);
        GetWindowRect(GetDlgItem(dialog, IDOK), &s_seen.button);
        // Sent to the dialog itself, so this procedure is entered again and the answer passes
        // through the dialog's window procedure. The first request falls to the default branch,
        // the second gets the white brush.
        s_seen.dialogBrush = SendMessageA(dialog, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(dialog));
        s_seen.staticBrush = SendMessageA(dialog, WM_CTLCOLORSTATIC, 0, 0);
        // Posted rather than sent, so the key is handled by the dialog's own message loop, after
        // this message has returned.
        if (s_seen.key != 0)
            PostMessageA(GetDlgItem(dialog, IDOK), WM_KEYDOWN, s_seen.key, 1);
        // TRUE leaves the dialog to set the focus to its first control itself.
        return TRUE;
    case WM_CTLCOLORBTN:
        Log().push_back("CTLCOLORBTN");
        return FALSE;
    case WM_CTLCOLORSTATIC:
        // For colour messages the returned value is the brush and not just a sign that the message
        // was handled.
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        // The state is written in decimal here: 16 is focused, 17 focused and pressed.
        Log().push_back("DI " + std::to_string(item->itemAction) + " " + std::to_string(item->itemState));
        if (item->itemAction == ODA_DRAWENTIRE)
            s_seen.buttonHadFocus = GetFocus() == item->hwndItem;
        return TRUE;
    }
    case WM_COMMAND:
        // The control's window, or zero when the command comes from no control, as for Escape.
        s_seen.commandFrom = lParam;
        s_seen.commandFromButton = reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDOK);
        Log().push_back("COMMAND " + std::to_string(LOWORD(wParam)));
        // Marks the dialog as finished with this result; it goes once its message loop sees that,
        // after this handler has returned.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controls_test::StartHeadlessLayer();
        s_seen = Seen{};
        m_owner = controls_test::CreateLoggingWindow(0, 0, 1024, 768);
        ASSERT_NE(m_owner, nullptr);
        // Passed to the dialog as its owner in Run, to show that the top-level window is the one
        // disabled.
        m_child = CreateWindowExA(0, "LoggingParent", "", WS_CHILD | WS_VISIBLE, 90, 90, 844, 588, m_owner, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        controls_test::Pump();
        TakeLog();
    }

    INT_PTR Run(WPARAM key)
    {
        s_seen.key = key;
        // The template has to stay alive while the dialog is being built. A local will do, as the
        // call returns after the dialog has ended.
        const std::vector<WORD> words = HintTemplate();
        // The page window passes itself; the dialog is owned by its top-level window.
        return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(words.data()),
                                       m_child, HintProc, 1234);
    }

    HWND m_owner = nullptr;
    HWND m_child = nullptr;
};

TEST_F(DialogTest, BaseUnitsAreEightBySixteen)
{
    // The low word is the width, 8, and the high word the height, 16.
    EXPECT_EQ(GetDialogBaseUnits(), 0x00100008);
}

TEST_F(DialogTest, TemplateUnitsBecomePixelsAndReturnGivesOk)
{
    EXPECT_EQ(Run(VK_RETURN), IDOK);
    EXPECT_EQ(s_seen.initParam, 1234);
    // A horizontal unit is a quarter of 8 pixels and a vertical one an eighth of 16, so both are 2
    // pixels: the button's 128 x 50 pixels below are 64 x 25 units.
    EXPECT_EQ(s_seen.dialog.right - s_seen.dialog.left, 360);
    EXPECT_EQ(s_seen.dialog.bottom - s_seen.dialog.top, 360);
    EXPECT_EQ(s_seen.button.left - s_seen.dialog.left, 114);
    EXPECT_EQ(s_seen.button.top - s_seen.dialog.top, 296);
    EXPECT_EQ(s_seen.button.right - s_seen.button.left, 128);
    EXPECT_EQ(s_seen.button.bottom - s_seen.button.top, 50);
    // Return clicks the default button without drawing a press.
    EXPECT_TRUE(s_seen.commandFromButton);
    const Lines log = TakeLog();
    // The owner is disabled before the button is first drawn, and enabled again before the dialog
    // goes, which is when the button loses the focus. No line has action 2, the drawing of a
    // press.
    EXPECT_EQ(log, (Lines{"ENABLE 0", "DI 1 16", "COMMAND 1", "ENABLE 1", "DI 4 0"}));
    EXPECT_TRUE(s_seen.buttonHadFocus);
}

TEST_F(DialogTest, AColourRequestGetsTheProcedureBrushItselfOrTheDefaultGrey)
{
    EXPECT_EQ(Run(VK_RETURN), IDOK);
    EXPECT_EQ(s_seen.dialogBrush, reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(s_seen.staticBrush, reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
}

TEST_F(DialogTest, EscapeGivesCancelFromNoControl)
{
    EXPECT_EQ(Run(VK_ESCAPE), IDCANCEL);
    // HintProc would have left -1 here had no command reached it.
    EXPECT_EQ(s_seen.commandFrom, 0);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(DialogTest, SpaceOnTheButtonClicksIt)
{
    // Space goes down and comes up on the focused button.
    s_seen.key = 0;
    const std::vector<WORD> words = HintTemplate();
    // A local struct, because a static member function can serve as the callback. It posts both
    // halves of the key stroke, which HintProc's single key cannot do, and hands everything on to
    // HintProc.
    struct Keys {
        static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == WM_INITDIALOG) {
                HWND button = GetDlgItem(dialog, IDOK);
                PostMessageA(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
                PostMessageA(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
            }
            return HintProc(dialog, message, wParam, lParam);
        }
    };
    EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(words.data()),
                                      m_owner, Keys::Proc, 0),
              IDOK);
    // Unlike Return, Space draws the press: 17 when the key goes down, 16 when it comes up, and
    // the command after that.
    EXPECT_EQ(TakeLog(), (Lines{"ENABLE 0", "DI 1 16", "DI 2 17", "DI 2 16", "COMMAND 1", "ENABLE 1", "DI 4 0"}));
}

TEST_F(DialogTest, AnInvalidOwnerFailsWithZeroAndAnExtendedTemplateWithMinusOne)
{
    const std::vector<WORD> words = HintTemplate();
    // Leaves m_child a handle to a window that is gone, which serves as the invalid owner.
    DestroyWindow(m_child);
    // Cleared so that the error read below must come from this call.
    SetLastError(0);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), m_child, HintProc, 0),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The first two words, 1 and 0xFFFF, mark a template as the extended kind.
    const WORD extended[] = {1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0, 0, 0};
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(extended), m_owner, HintProc, 0), -1);
    // The owner is an ordinary window, not a dialog, so there is nothing to end.
    EXPECT_FALSE(EndDialog(m_owner, 1));
}

// Alt+F4 with the dialog up, each message with the point where its handling ended
// ("done"), so that a posted message shows after the handler that posted it returned.
struct AltF4 {
    // Static, because window procedures are plain functions and can reach no object. The two
    // replaced procedures are kept so that Logged can pass every message on.
    static inline WNDPROC dialogProc = nullptr;
    static inline WNDPROC buttonProc = nullptr;
    static inline Lines lines;
    // Atomic because the watchdog thread reads it while the dialog runs on the test's thread.
    static inline std::atomic<HWND> dialog{nullptr};

    static LRESULT CALLBACK Dialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return Logged("dialog", dialogProc, window, message, wParam, lParam);
    }
    static LRESULT CALLBACK Button(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return Logged("button", buttonProc, window, message, wParam, lParam);
    }
    // Writes a line before passing the message on and the same line with "done" after, so a
    // message sent from within a handler nests between the two, and a posted one comes after both.
    static LRESULT Logged(const char *name, WNDPROC next, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const char *what = message == WM_SYSKEYDOWN  ? "SYSKEYDOWN"
                           : message == WM_SYSCOMMAND ? "SYSCOMMAND"
                           : message == WM_CLOSE      ? "CLOSE"
                           : message == WM_COMMAND    ? "COMMAND"
                           : message == WM_DESTROY    ? "DESTROY"
                                                      : nullptr;
        char line[80] = "";
        if (what != nullptr) {
            std::snprintf(line, sizeof line, "%s %s %llx %llx", name, what, static_cast<unsigned long long>(wParam),
                          static_cast<unsigned long long>(lParam));
            lines.push_back(line);
        }
        const LRESULT result = CallWindowProcA(next, window, message, wParam, lParam);
        // The end of WM_DESTROY is not logged, so it leaves one line per window.
        if (what != nullptr && message != WM_DESTROY)
            lines.push_back(std::string(line) + " done");
        return result;
    }
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            // Qualified because the parameter of the same name hides the member.
            AltF4::dialog = dialog;
            // Both procedures are replaced before the keys go in, so that the first key is already
            // logged.
            dialogProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AltF4::Dialog)));
            buttonProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(GetDlgItem(dialog, IDOK), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AltF4::Button)));
            // Alt goes down first, so that F4 arrives as a system key. Both stay down until the
            // test lets them go after the dialog.
            platform::user::desktop::KeyChanged(VK_MENU, true, false);
            platform::user::desktop::KeyChanged(VK_F4, true, false);
        }
        return HintProc(dialog, message, wParam, lParam);
    }
};

TEST_F(DialogTest, AltF4ClosesTheDialogLikeEscapeAndLeavesItsButtonStanding)
{
    // As recorded on Windows: the keys reach the focused button as system keys; its
    // default handling posts SC_CLOSE to the dialog, whose default sends it WM_CLOSE,
    // which posts IDCANCEL from no control.
    const std::vector<WORD> words = HintTemplate();
    // Static lines outlive a test, so a repeated run would otherwise find the old ones.
    AltF4::lines.clear();
    // A dialog stranded by the keys is ended from outside after a while, as IDABORT.
    std::mutex lock;
    std::condition_variable done;
    bool ended = false;
    std::thread watchdog([&] {
        std::unique_lock guard(lock);
        // The condition is checked before waiting too, so a dialog that ends before this thread
        // gets here is not missed. False means that five seconds went by with the dialog still up.
        if (!done.wait_for(guard, std::chrono::seconds(5), [&] { return ended; }))
            PostMessageA(AltF4::dialog.load(), WM_COMMAND, IDABORT, 0);
    });
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                                                   reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), m_owner,
                                                   AltF4::Proc, 0);
    {
        std::lock_guard guard(lock);
        ended = true;
    }
    done.notify_one();
    // The thread uses the locals above by reference, so it has to finish before they go.
    watchdog.join();
    // Also tells a proper close from the watchdog's, which would give IDABORT.
    EXPECT_EQ(result, IDCANCEL);
    // Key state is kept outside the fixture, so keys left down would reach the next test as Alt+F4
    // still held.
    platform::user::desktop::KeyChanged(VK_F4, false, false);
    platform::user::desktop::KeyChanged(VK_MENU, false, false);
    controls_test::Pump();
    // The numbers are hexadecimal: 12 is Alt, 73 is F4, bit 29 in 20000001 says Alt is down, f060
    // is SC_CLOSE and command 2 is IDCANCEL. CLOSE lies inside SYSCOMMAND because it is sent;
    // COMMAND follows its "done" because it is posted. The button is destroyed just after the
    // dialog, not by the key itself.
    EXPECT_EQ(AltF4::lines, (Lines{"button SYSKEYDOWN 12 20000001", "button SYSKEYDOWN 12 20000001 done",
                                   "button SYSKEYDOWN 73 20000001", "button SYSKEYDOWN 73 20000001 done",
                                   "dialog SYSCOMMAND f060 0", "dialog CLOSE 0 0", "dialog CLOSE 0 0 done",
                                   "dialog SYSCOMMAND f060 0 done", "dialog COMMAND 2 0", "dialog COMMAND 2 0 done",
                                   "dialog DESTROY 0 0", "button DESTROY 0 0"}));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

} // namespace
