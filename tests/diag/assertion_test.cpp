// The assertion box: its text, and the real box answered as a user would, OK going on
// and Cancel closing the main window.
#include "diag/assertion.h"

#include "shell/test_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AssertionText, NamesTheLineTheFileAndTheCheckInFull)
{
    EXPECT_EQ(AssertionText("m_pOldWndProc", "SubClass", 66),
              "at line 66 in file SubClass: \"m_pOldWndProc\": OK to continue.");
    const std::string longName(600, 'f');
    EXPECT_EQ(AssertionText("x", longName.c_str(), 4294967295u),
              "at line 4294967295 in file " + longName + ": \"x\": OK to continue.");
}

constexpr UINT kAnswerBox = WM_APP + 1;

// What the box showed, read while it was open.
struct BoxSeen {
    std::string caption;
    bool ok = false;
    bool cancel = false;
    bool owned = true;
    bool mainEnabled = true;
};
BoxSeen s_seen;
WPARAM s_answer = IDOK;
HWND s_main = nullptr;

// The main window answers the box when kAnswerBox arrives, which the box's own loop
// takes from the queue.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kAnswerBox)
        return DefWindowProcA(window, message, wParam, lParam);
    HWND focus = GetFocus();
    HWND box = focus != nullptr ? GetParent(focus) : nullptr;
    if (box == nullptr)
        return 0;
    char caption[128] = {};
    GetWindowTextA(box, caption, sizeof(caption));
    s_seen = BoxSeen{caption, GetDlgItem(box, IDOK) != nullptr, GetDlgItem(box, IDCANCEL) != nullptr,
                     GetWindow(box, GW_OWNER) != nullptr, IsWindowEnabled(s_main) != FALSE};
    SendMessageA(box, WM_COMMAND, s_answer, 0);
    return 0;
}

TEST(AssertionFailed, ShowsATaskModalErrorBoxWhoseCancelClosesTheMainWindow)
{
    for (const WPARAM answer : {IDOK, IDCANCEL}) {
        s_main = CreateTestWindow("AssertionTestMain", MainProc, WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768);
        // Wine without a display makes no windows; the Linux layer always does.
        if (s_main == nullptr)
            GTEST_SKIP() << "this system makes no windows here";
        SetAssertionWindow(s_main);
        s_seen = BoxSeen{};
        s_answer = answer;
        PostMessageA(s_main, kAnswerBox, 0, 0);
        AssertionFailed("m_pOldWndProc", "SubClass", 66);

        EXPECT_EQ(s_seen.caption, "ASSERTION FAILURE: Value tested to 0");
        EXPECT_TRUE(s_seen.ok);
        EXPECT_TRUE(s_seen.cancel);
        // No owner, yet it holds every window of the program while it is open.
        EXPECT_FALSE(s_seen.owned);
        EXPECT_FALSE(s_seen.mainEnabled);
        const bool closed = IsWindow(s_main) == FALSE;
        EXPECT_EQ(closed, answer == IDCANCEL) << "answer " << answer;
        if (!closed) {
            EXPECT_TRUE(IsWindowEnabled(s_main));
            DestroyWindow(s_main);
        }
    }
    SetAssertionWindow(nullptr);
}

} // namespace
