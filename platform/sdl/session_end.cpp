#include "sdl/session_end.h"

#include "sdl/event_pump.h"
#include "user/desktop_events.h"

#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace platform::sdl {

namespace {

sigset_t SessionSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    return signals;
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
    if (m_watchingSignals.exchange(true))
        return;
    const sigset_t signals = SessionSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([this, signals] {
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) != 0)
                continue;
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
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

} // namespace platform::sdl
