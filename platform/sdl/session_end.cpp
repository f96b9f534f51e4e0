#include "sdl/session_end.h"

#include "sdl/event_pump.h"
#include "user/desktop_events.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform::sdl {

namespace {

constexpr int kSessionSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe the signal handler passes signal numbers through.
int s_signalPipe = -1;

void OnSignal(int signal)
{
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(s_signalPipe, &number, 1);
    errno = savedErrno;
}

// Xlib calls this once its connection has failed and ends the process with exit()
// if it returns; the handler does not return.
int OnDisplayLost(Display *)
{
    static bool lost = false;
    if (!lost) {
        lost = true;
        user::desktop::SessionEnding();
    }
    _exit(1);
}

} // namespace

SessionEnd &SessionEnd::Instance()
{
    static SessionEnd sessionEnd;
    return sessionEnd;
}

void SessionEnd::WatchSignals()
{
    int ends[2];
    if (m_watchingSignals.exchange(true) || pipe2(ends, O_CLOEXEC) != 0)
        return;
    s_signalPipe = ends[1];
    // A handler, not a blocked mask: the programs that libraries start inherit a mask,
    // while a handler goes back to the default in them.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kSessionSignals)
        sigaction(signal, &action, nullptr);
    std::thread([this, readEnd = ends[0]] {
        for (;;) {
            unsigned char number = 0;
            const ssize_t got = read(readEnd, &number, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got != 1)
                return;
            const int signal = number;
            int first = 0;
            if (!m_signal.compare_exchange_strong(first, signal)) {
                // The same signal again before the user-interface thread came round to
                // the first: it is stuck, and the signal ends the process at once. Any
                // other (the session manager sends SIGHUP after SIGTERM) waits its turn.
                if (signal == first && !m_ending.load())
                    EndBySignal(signal);
                continue;
            }
            // The wake-up is repeated: the pump may not have started yet.
            std::thread([] {
                for (;;) {
                    EventPump::Instance().Wake();
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }).detach();
        }
    }).detach();
}

void SessionEnd::WatchDisplay()
{
    XSetIOErrorHandler(OnDisplayLost);
}

void SessionEnd::EndIfRequested()
{
    const int signal = m_signal.load();
    if (signal == 0 || m_ending.exchange(true))
        return;
    user::desktop::SessionEnding();
    EndBySignal(signal);
}

void SessionEnd::EndBySignal(int signal)
{
    std::signal(signal, SIG_DFL);
    raise(signal);
    _exit(128 + signal);
}

} // namespace platform::sdl
