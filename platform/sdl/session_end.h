// The end of the desktop session as the program sees it: SIGTERM, SIGHUP or SIGINT
// (log-off, shut-down, Ctrl+C) and the loss of the X display. Either way every window
// hears WM_QUERYENDSESSION and WM_ENDSESSION on the user-interface thread, and the
// process ends straight after, as Windows ends a program at log-off. No destructor runs
// then: nothing is left to do, and the screen's could wait forever on a dead display.
#pragma once

#include <atomic>

namespace platform::sdl {

class SessionEnd {
public:
    static SessionEnd &Instance();

    // At the start: the signals' handler hands them to a thread of their own, which
    // wakes the user-interface thread. The same signal again while the first still
    // waits to be served ends the process at once.
    void WatchSignals();
    // After the video has started, and again whenever the event pump runs (GTK puts its
    // own handler in when it opens its display): an X I/O error ends the session, with
    // exit status 1.
    void WatchDisplay();
    // On the user-interface thread, from the event pump: ends the session if a signal
    // asked for it; the process is then ended by that signal.
    void EndIfRequested();

private:
    SessionEnd() = default;
    [[noreturn]] void EndBySignal(int signal);

    std::atomic<int> m_signal{0};
    std::atomic<bool> m_watchingSignals{false};
    std::atomic<bool> m_ending{false};
};

} // namespace platform::sdl
