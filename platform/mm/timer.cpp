// The multimedia timer: timeGetDevCaps, timeBeginPeriod/timeEndPeriod and
// timeSetEvent/timeKillEvent. One timer thread runs every event's callback, as the
// system's own timer does; it sleeps on a condition variable until the earliest
// absolute deadline (CLOCK_MONOTONIC), so periods do not drift and nothing wakes it
// in between but a new or killed event.
#include "win32.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::mm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kMinPeriod = 1;
constexpr UINT kMaxPeriod = 1000000;
// An event this far behind its deadline (the process was stopped) starts afresh.
constexpr Clock::duration kMaxLag = std::chrono::seconds(1);

struct TimerEvent {
    Clock::duration delay{};
    bool periodic = false;
    LPTIMECALLBACK callback = nullptr;
    DWORD_PTR user = 0;
    Clock::time_point deadline;
};

// The live events and the thread that runs them. Left alive at exit: a sequencer
// destroyed during exit still stops its timer through here.
class TimerQueue {
public:
    UINT Add(TimerEvent event);
    bool Kill(UINT id);
    bool BeginPeriod(UINT period);
    bool EndPeriod(UINT period);

private:
    void Run();

    std::mutex m_lock;
    // Wakes the thread when the earliest deadline may have changed.
    std::condition_variable m_changed;
    // Wakes a kill that waits for the running callback.
    std::condition_variable m_idle;
    std::map<UINT, TimerEvent> m_events;
    UINT m_nextId = 1;
    UINT m_running = 0;
    std::thread::id m_threadId;
    bool m_started = false;
    std::map<UINT, int> m_periods;
};

TimerQueue &Timers()
{
    static TimerQueue *queue = new TimerQueue;
    return *queue;
}

UINT TimerQueue::Add(TimerEvent event)
{
    std::lock_guard guard(m_lock);
    if (!m_started) {
        try {
            std::thread thread(&TimerQueue::Run, this);
            m_threadId = thread.get_id();
            thread.detach();
        } catch (const std::system_error &) {
            return 0;
        }
        m_started = true;
    }
    UINT id = m_nextId;
    while (id == 0 || m_events.count(id) != 0 || id == m_running)
        ++id;
    m_nextId = id + 1;
    event.deadline = Clock::now() + event.delay;
    m_events.emplace(id, event);
    m_changed.notify_one();
    return id;
}

bool TimerQueue::Kill(UINT id)
{
    if (id == 0)
        return false;
    std::unique_lock guard(m_lock);
    const bool found = m_events.erase(id) != 0;
    if (found)
        m_changed.notify_one();
    // From its own thread a callback cannot wait for itself; from another thread the
    // kill returns once the callback has.
    if (std::this_thread::get_id() != m_threadId)
        m_idle.wait(guard, [&] { return m_running != id; });
    return found;
}

void TimerQueue::Run()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        if (m_events.empty()) {
            m_changed.wait(guard);
            continue;
        }
        auto next = m_events.begin();
        for (auto event = m_events.begin(); event != m_events.end(); ++event) {
            if (event->second.deadline < next->second.deadline)
                next = event;
        }
        const Clock::time_point deadline = next->second.deadline;
        if (Clock::now() < deadline) {
            m_changed.wait_until(guard, deadline);
            continue;
        }
        const UINT id = next->first;
        const TimerEvent event = next->second;
        if (event.periodic) {
            next->second.deadline += event.delay;
            if (Clock::now() - next->second.deadline > kMaxLag)
                next->second.deadline = Clock::now();
        } else {
            m_events.erase(next);
        }
        m_running = id;
        guard.unlock();
        event.callback(id, 0, event.user, 0, 0);
        guard.lock();
        m_running = 0;
        m_idle.notify_all();
    }
}

bool TimerQueue::BeginPeriod(UINT period)
{
    std::lock_guard guard(m_lock);
    ++m_periods[period];
    return true;
}

bool TimerQueue::EndPeriod(UINT period)
{
    std::lock_guard guard(m_lock);
    const auto found = m_periods.find(period);
    if (found == m_periods.end())
        return false;
    if (--found->second == 0)
        m_periods.erase(found);
    return true;
}

} // namespace
} // namespace platform::mm

using namespace platform::mm;

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc)
{
    if (ptc == nullptr || cbtc < sizeof(TIMECAPS))
        return MMSYSERR_ERROR;
    ptc->wPeriodMin = kMinPeriod;
    ptc->wPeriodMax = kMaxPeriod;
    return MMSYSERR_NOERROR;
}

// Every period this layer offers is already exact; the calls keep their documented
// pairing and results.
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod)
{
    if (uPeriod < kMinPeriod || uPeriod > kMaxPeriod)
        return TIMERR_NOCANDO;
    Timers().BeginPeriod(uPeriod);
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod)
{
    return Timers().EndPeriod(uPeriod) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT, LPTIMECALLBACK fptc, DWORD_PTR dwUser, UINT fuEvent)
{
    // Only function callbacks are offered; the event-object kinds are refused.
    if (uDelay < kMinPeriod || uDelay > kMaxPeriod || fptc == nullptr ||
        (fuEvent & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) != 0)
        return 0;
    TimerEvent event;
    event.delay = std::chrono::milliseconds(uDelay);
    event.periodic = (fuEvent & TIME_PERIODIC) != 0;
    event.callback = fptc;
    event.user = dwUser;
    return Timers().Add(event);
}

MMRESULT WINAPI timeKillEvent(UINT uTimerID)
{
    return Timers().Kill(uTimerID) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}
