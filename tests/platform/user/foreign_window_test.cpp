// Calls on a window of another running copy reach that copy.
#include "user_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace user_test;

namespace {

// The first copy: shows a window, hands its handle over, answers until told to end.
[[noreturn]] void RunFirstCopy(int toSecond, int fromSecond)
{
    SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY)
            PostQuitMessage(0);
        return std::nullopt;
    });
    HWND window = Make("first", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
    if (write(toSecond, &value, sizeof(value)) != sizeof(value))
        std::exit(3);
    std::thread([window, fromSecond] {
        char end = 0;
        if (read(fromSecond, &end, 1) >= 0)
            PostMessageA(window, WM_CLOSE, 0, 0);
    }).detach();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    std::exit(IsWindow(window) ? 2 : 0);
}

TEST(ForeignWindow, SecondCopyRestoresRaisesAndEnablesTheFirstCopysWindow)
{
    int toSecond[2];
    int fromSecond[2];
    ASSERT_EQ(pipe(toSecond), 0);
    ASSERT_EQ(pipe(fromSecond), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0)
        RunFirstCopy(toSecond[1], fromSecond[0]);

    std::uint32_t value = 0;
    ASSERT_EQ(read(toSecond[0], &value, sizeof(value)), static_cast<ssize_t>(sizeof(value)));
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(EnableWindow(window, FALSE)); // it was enabled
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, TRUE)); // it was disabled
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_TRUE(ShowWindow(window, SW_RESTORE)); // it was visible
    EXPECT_TRUE(SetForegroundWindow(window));
    // Another handle of that process is no window of it.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value + 1))));

    ASSERT_EQ(write(fromSecond[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Once the first copy has ended its window is gone.
    EXPECT_FALSE(IsWindow(window));
    SetLastError(0);
    EXPECT_FALSE(ShowWindow(window, SW_RESTORE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

} // namespace
