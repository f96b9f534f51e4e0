// Calls on a window of another running copy reach that copy.
#include "user_test_support.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// A first copy in a process of its own, in a private runtime folder of the test's.
class ForeignWindow : public ::testing::Test {
protected:
    ForeignWindow()
    {
        setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        if (pipe(m_toSecond) != 0 || pipe(m_fromSecond) != 0)
            std::abort();
        m_first = fork();
        if (m_first == 0)
            RunFirstCopy(m_toSecond[1], m_fromSecond[0]);
        std::uint32_t value = 0;
        if (read(m_toSecond[0], &value, sizeof(value)) != static_cast<ssize_t>(sizeof(value)))
            std::abort();
        m_value = value;
        m_window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
    }
    ~ForeignWindow() override
    {
        if (m_first > 0)
            EndFirstCopy();
        unsetenv("XDG_RUNTIME_DIR");
    }

    // Tells the first copy to end; its exit code (0: it ended through its window).
    int EndFirstCopy()
    {
        if (write(m_fromSecond[1], "x", 1) != 1)
            return -1;
        int status = 0;
        const pid_t ended = waitpid(m_first, &status, 0);
        m_first = -1;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A raw connection to the first copy's socket, as any program of the user could make.
    int Connect() const
    {
        const std::string path = m_runtime.Path().string() + "/vellumora-windows-" + std::to_string(m_first);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        const int connection = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
            close(connection);
            return -1;
        }
        return connection;
    }

    TempFolder m_runtime;
    int m_toSecond[2] = {-1, -1};
    int m_fromSecond[2] = {-1, -1};
    pid_t m_first = -1;
    std::uint32_t m_value = 0;
    HWND m_window = nullptr;
};

TEST_F(ForeignWindow, SecondCopyRestoresAndRaisesTheFirstCopysWindow)
{
    EXPECT_TRUE(IsWindow(m_window));
    EXPECT_TRUE(IsWindowVisible(m_window));
    EXPECT_FALSE(IsIconic(m_window));
    EXPECT_TRUE(IsWindowEnabled(m_window));
    EXPECT_TRUE(ShowWindow(m_window, SW_RESTORE)); // it was visible
    EXPECT_TRUE(SetForegroundWindow(m_window));
    // Another handle of that process is no window of it.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(m_value + 1))));

    EXPECT_EQ(EndFirstCopy(), 0);
    // Once the first copy has ended its window is gone.
    EXPECT_FALSE(IsWindow(m_window));
    SetLastError(0);
    EXPECT_FALSE(ShowWindow(m_window, SW_RESTORE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ForeignWindow, WhatNoSecondCopyAsksIsRefusedAndChangesNothing)
{
    struct Case {
        const char *what;
        BOOL (*call)(HWND);
    };
    for (const Case &c : {Case{"disabling", [](HWND w) { return EnableWindow(w, FALSE); }},
                          Case{"enabling", [](HWND w) { return EnableWindow(w, TRUE); }},
                          Case{"hiding", [](HWND w) { return ShowWindow(w, SW_HIDE); }},
                          Case{"minimising", [](HWND w) { return ShowWindow(w, SW_MINIMIZE); }}}) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_FALSE(c.call(m_window));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_TRUE(IsWindowEnabled(m_window));
        EXPECT_TRUE(IsWindowVisible(m_window));
        EXPECT_FALSE(IsIconic(m_window));
    }
}

TEST_F(ForeignWindow, IdleAndGarbledConnectionsDoNotKeepASecondCopyOut)
{
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i)
        if (const int connection = Connect(); connection >= 0)
            idle.push_back(connection);
    ASSERT_FALSE(idle.empty());
    const char garbage[] = "not a request";
    for (std::size_t i = 0; i < idle.size(); i += 4)
        send(idle[i], garbage, sizeof(garbage), MSG_NOSIGNAL);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(IsWindow(m_window));
    EXPECT_TRUE(SetForegroundWindow(m_window));
    // Well below the time the second copy waits for an answer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    for (const int connection : idle)
        close(connection);
}

} // namespace
