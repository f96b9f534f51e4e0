// Windows of another running copy of the program. A second copy reads the first
// copy's main window from the shared cell and asks it to restore itself and come to
// the front; the calls it makes (IsWindow, IsIconic, IsWindowVisible,
// IsWindowEnabled, ShowWindow, SetForegroundWindow, EnableWindow) reach the copy that
// made the window: over a UNIX socket in the user's runtime folder, named after the
// process. A listener thread takes the requests without ever waiting on one peer and
// hands them to that copy's user-interface thread. Only what a second copy needs is
// answered: the questions, and restoring and raising a top-level window of its own;
// anything else (disabling, hiding, another kind of window) is refused.
#pragma once

#include "api/types.h"

#include <atomic>
#include <deque>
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
    // reached: it has ended, or does not answer within a few seconds. A request the
    // other process refuses answers 0 with ERROR_ACCESS_DENIED.
    std::optional<Answer> Ask(HWND window, Request request, LONG_PTR argument);
    // Runs the requests that have arrived and answers them; on the user-interface
    // thread, while it retrieves messages. Costs one atomic load when none has.
    void Serve();

private:
    // A request that arrived over a connection, which it owns until it is answered.
    struct Pending {
        Pending(int connection, Request request, HWND window, LONG_PTR argument);
        ~Pending();
        Pending(const Pending &) = delete;
        Pending &operator=(const Pending &) = delete;
        void Reply(const Answer &answer) const;

        int connection;
        Request request;
        HWND window;
        LONG_PTR argument;
    };
    ForeignWindows() = default;
    void AnswerConnections();
    bool TakeRequest(int connection);
    void Hand(std::unique_ptr<Pending> pending);

    std::mutex m_lock;
    std::deque<std::unique_ptr<Pending>> m_pending;
    std::atomic<bool> m_arrived{false};
    int m_listener = -1;
    int m_stop = -1; // an eventfd that ends the listener thread's wait
    std::string m_path;
    std::thread m_thread;
};

} // namespace platform::user
