// The message queue: retrieval order, posting from other threads, translation.
#include "user_test_support.h"

#include "user/desktop_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace user_test;
using ::testing::ElementsAre;

namespace {

// WS_VISIBLE means that a new window has a paint waiting, so tests that count messages pump once
// right after Make.
constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;

TEST(MessageQueue, PostedMessagesComeBeforePaintEvenThosePostedMeanwhile)
{
    HWND main = Make("main", kPopup, {0, 0, 100, 100});
    Pump();
    Watch({WM_PAINT, WM_USER + 1, WM_USER + 2, WM_USER + 3});
    SetHandler([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The post happens while the first message is being dispatched, so WM_USER+3 lands behind
        // WM_USER+2 in the queue. It must still overtake the paint, which was asked for before any
        // of the three was posted.
        if (message == WM_USER + 1)
            PostMessageA(window, WM_USER + 3, 0, 0);
        return std::nullopt;
    });
    InvalidateRect(main, nullptr, FALSE);
    PostMessageA(main, WM_USER + 1, 0, 0);
    PostMessageA(main, WM_USER + 2, 0, 0);
    Pump();
    EXPECT_THAT(Take(), ElementsAre("main WM_USER+1", "main WM_USER+2", "main WM_USER+3", "main WM_PAINT"));
}

TEST(MessageQueue, QuitComesAfterPostedMessagesAndBeforePaint)
{
    HWND main = Make("main", kPopup, {0, 0, 100, 100});
    Pump();
    InvalidateRect(main, nullptr, FALSE);
    // Quit is asked for before WM_USER is posted, yet it has to come out second: it is held back
    // until no posted message is left.
    PostQuitMessage(3);
    PostMessageA(main, WM_USER, 0, 0);
    MSG m{};
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    // GetMessageA returns zero for WM_QUIT alone, which is what ends an ordinary message loop. The
    // exit code 3 travels in wParam.
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
    // Quit is reported once. The next call finds the area that is still invalid and makes the
    // paint from it.
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
}

TEST(MessageQueue, PeekWithoutRemovingLeavesTheMessageAndFiltersApply)
{
    HWND main = Make("main", kPopup, {0, 0, 100, 100});
    Pump();
    PostMessageA(main, WM_USER + 5, 1, 2);
    PostMessageA(nullptr, WM_USER + 6, 0, 0);
    MSG m{};
    // PM_NOREMOVE leaves the message queued, so the filtered call below can still fetch the same
    // one with its lParam of 2.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));
    // Only the window's own messages, then only a range.
    ASSERT_TRUE(PeekMessageA(&m, main, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(m.lParam, 2);
    // The message posted to a null window is still queued, but a window filter passes over it.
    // Only the unfiltered call that follows retrieves it.
    EXPECT_FALSE(PeekMessageA(&m, main, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 6));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, MessagesOfADestroyedWindowGoWithIt)
{
    HWND main = Make("main", kPopup, {0, 0, 100, 100});
    // Nothing has been pumped, so both this message and the paint of the first show are waiting.
    // The empty peek after DestroyWindow covers the two of them.
    PostMessageA(main, WM_USER, 0, 0);
    DestroyWindow(main);
    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Cleared first, so that the error read below can only come from the failed post.
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(main, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(MessageQueue, PostFromAnotherThreadWakesAWaitingGetMessage)
{
    HWND main = Make("main", kPopup, {0, 0, 100, 100});
    Pump();
    std::thread poster([main] {
        // The delay gives the main thread time to enter GetMessageA and block. Without it the
        // message could already be queued, and the wake-up would not be exercised.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostMessageA(main, WM_USER + 9, 0, 0);
    });
    // Nothing else is waiting: GetMessageA blocks until the other thread posts.
    MSG m{};
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    poster.join();
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 9));
}

TEST(MessageQueue, TranslateMakesCharactersOfKeyPresses)
{
    HWND main = Make("main", kPopup, {0, 0, 100, 100});
    Pump();
    // Key messages go to the window with the focus; without it every case below would fail for the
    // wrong reason.
    ASSERT_EQ(GetFocus(), main);
    Watch({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    struct Case {
        UINT key;
        bool shift;
        const char *expected;
    };
    // The keys are virtual key codes, which do not tell upper from lower case: 'A' gives "a"
    // unless Shift is held.
    const Case cases[] = {
        {VK_SPACE, false, "main WM_CHAR  "},
        {'A', false, "main WM_CHAR a"},
        {'A', true, "main WM_CHAR A"},
        {'7', false, "main WM_CHAR 7"},
        {VK_RETURN, false, "main WM_CHAR \r"},
    };
    for (const Case &c : cases) {
        Take();
        if (c.shift)
            platform::user::desktop::KeyChanged(VK_SHIFT, true, false);
        platform::user::desktop::KeyChanged(c.key, true, false);
        platform::user::desktop::KeyChanged(c.key, false, false);
        if (c.shift)
            platform::user::desktop::KeyChanged(VK_SHIFT, false, false);
        // Shift is already up again when the messages are retrieved. An "A" therefore shows that
        // translation goes by the Shift state that belongs to the key press, not by the state at
        // the time of pumping.
        Pump();
        std::vector<std::string> lines;
        // The presses and releases, those of Shift included, are logged too; only the character
        // lines matter here.
        for (const auto &line : Take())
            if (line.find("WM_CHAR") != std::string::npos)
                lines.push_back(line);
        EXPECT_THAT(lines, ElementsAre(c.expected)) << c.key;
    }
    // Keys without a character make none.
    platform::user::desktop::KeyChanged(VK_LEFT, true, false);
    Pump();
    EXPECT_THAT(Take(), ElementsAre("main WM_KEYDOWN 37"));
}

} // namespace
