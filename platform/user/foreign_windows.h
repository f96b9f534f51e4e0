// Windows of another running copy of the program. A second copy reads the first
// copy's main window from the shared cell and asks it to restore itself and come to
// the front; the calls it makes (IsWindow, IsIconic, IsWindowVisible,
// IsWindowEnabled, ShowWindow, SetForegroundWindow, EnableWindow) reach the copy that
// made the window: over a UNIX socket in the user's runtime folder, named after the
// process, whose listener hands each request to that copy's user-interface thread.
#pragma once

#include "api/types.h"

#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::user {

class ForeignWindows {
public:
    enum class Request : std::uint32_t {
        IsWindow = 1,
        IsIconic,
        IsVisible,
        IsEnabled,
        Show,
        SetForeground,
        Enable,
    };
    struct Answer {
        LONG_PTR result = 0;
        DWORD error = 0; // the last-error code the call left
    };

    static ForeignWindows &Instance();
    ~ForeignWindows();
    ForeignWindows(const ForeignWindows &) = delete;
    ForeignWindows &operator=(const ForeignWindows &) = delete;

    // Starts answering other processes (once; when the first window is made).
    void Listen();
    // Asks the process that made the window. None when that process cannot be
    // reached: it has ended, or does not answer within a few seconds.
    std::optional<Answer> Ask(HWND window, Request request, LONG_PTR argument);
    // Runs the requests that have arrived; on the user-interface thread, while it
    // retrieves messages.
    void Serve();

private:
    ForeignWindows() = default;
    void AnswerConnections();

    struct Pending {
        Request request;
        HWND window;
        LONG_PTR argument;
        std::promise<Answer> answer;
    };
    std::mutex m_lock;
    std::deque<std::shared_ptr<Pending>> m_pending;
    int m_listener = -1;
    std::string m_path;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};

} // namespace platform::user
