// The low-level keyboard hook: each desktop key passes the hooks, the newest first,
// before it becomes a key message; a hook that returns non-zero keeps the key from
// every window and from the key state.
#include "user_test_support.h"

#include "user/desktop_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace user_test;
using ::testing::ElementsAre;
namespace desktop = platform::user::desktop;

namespace {

std::vector<std::string> s_seen;
HHOOK s_first = nullptr;
HHOOK s_second = nullptr;

std::string Describe(const char *who, WPARAM message, LPARAM lParam)
{
    const auto &key = *reinterpret_cast<const KBDLLHOOKSTRUCT *>(lParam);
    return std::string(who) + " " + std::to_string(message) + " " + std::to_string(key.vkCode) + " " +
           std::to_string(key.flags);
}

// Keeps Tab; passes everything else on.
LRESULT CALLBACK KeepTab(int code, WPARAM wParam, LPARAM lParam)
{
    s_seen.push_back(Describe("first", wParam, lParam));
    if (reinterpret_cast<const KBDLLHOOKSTRUCT *>(lParam)->vkCode == VK_TAB)
        return 1;
    return CallNextHookEx(s_first, code, wParam, lParam);
}

LRESULT CALLBACK Watcher(int code, WPARAM wParam, LPARAM lParam)
{
    s_seen.push_back(Describe("second", wParam, lParam));
    return CallNextHookEx(s_second, code, wParam, lParam);
}

TEST(KeyboardHook, OnlyTheGlobalLowLevelKeyboardHookIsMade)
{
    EXPECT_EQ(SetWindowsHookExA(2 /* WH_KEYBOARD */, KeepTab, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD_LL, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD_LL, KeepTab, nullptr, 1), nullptr);
    EXPECT_FALSE(UnhookWindowsHookEx(nullptr));
}

TEST(KeyboardHook, AKeptKeyReachesNoWindowAndThePassedOnesPassTheWholeChain)
{
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    Pump();
    SetFocus(main);
    s_first = SetWindowsHookExA(WH_KEYBOARD_LL, KeepTab, nullptr, 0);
    s_second = SetWindowsHookExA(WH_KEYBOARD_LL, Watcher, nullptr, 0);
    ASSERT_NE(s_first, nullptr);
    ASSERT_NE(s_second, nullptr);
    s_seen.clear();
    Watch({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});

    desktop::KeyChanged(VK_MENU, true, false);
    desktop::KeyChanged(VK_TAB, true, false);
    EXPECT_EQ(GetAsyncKeyState(VK_TAB), 0);
    desktop::KeyChanged(VK_TAB, false, false);
    desktop::KeyChanged(VK_MENU, false, false);
    desktop::KeyChanged('Q', true, false);
    Pump();
    // The newest hook first; Alt makes the system key messages and sets the Alt flag.
    EXPECT_THAT(s_seen, ElementsAre("second 260 18 0", "first 260 18 0", "second 260 9 32", "first 260 9 32",
                                    "second 261 9 160", "first 261 9 160", "second 261 18 128", "first 261 18 128",
                                    "second 256 81 0", "first 256 81 0"));
    EXPECT_THAT(Take(), ElementsAre("main WM_SYSKEYDOWN 18", "main WM_SYSKEYUP 18", "main WM_KEYDOWN 81"));

    // Unhooked, Tab comes through again.
    EXPECT_TRUE(UnhookWindowsHookEx(s_first));
    EXPECT_TRUE(UnhookWindowsHookEx(s_second));
    EXPECT_FALSE(UnhookWindowsHookEx(s_first));
    desktop::KeyChanged('Q', false, false);
    desktop::KeyChanged(VK_TAB, true, false);
    EXPECT_NE(GetAsyncKeyState(VK_TAB), 0);
    desktop::KeyChanged(VK_TAB, false, false);
    DestroyWindow(main);
    Pump();
}

} // namespace
