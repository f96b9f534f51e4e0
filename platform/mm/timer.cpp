// The multimedia timer: timeGetDevCaps, timeBeginPeriod/timeEndPeriod and
// timeSetEvent/timeKillEvent. Each event has a thread of its own that sleeps to
// absolute deadlines (clock_nanosleep with TIMER_ABSTIME), so periods do not drift.
#include "win32.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::mm {
namespace {

constexpr UINT kMinPeriod = 1;
constexpr UINT kMaxPeriod = 1000000;
// A sleeping event wakes at least this often to see whether it was killed.
constexpr long kWakeNanoseconds = 4'000'000;
// An event this far behind its deadline (the process was stopped) starts afresh.
constexpr long long kMaxLagNanoseconds = 1'000'000'000;

long long ToNanoseconds(const timespec &time)
{
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

timespec FromNanoseconds(long long nanoseconds)
{
    return {static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ToNanoseconds(now);
}

struct TimerEvent {
    UINT id = 0;
    UINT delay = 0;
    bool periodic = false;
    LPTIMECALLBACK callback = nullptr;
    DWORD_PTR user = 0;

    std::thread thread;
    std::atomic<bool> killed{false};
    // A callback is running; a kill from another thread waits for it to return.
    std::mutex lock;
    std::condition_variable idle;
    bool running = false;
};

// The live events. Left alive at exit: a sequencer destroyed during exit still stops
// its timer through here.
struct Registry {
    std::mutex lock;
    std::map<UINT, std::shared_ptr<TimerEvent>> events;
    UINT nextId = 1;
    std::map<UINT, int> periods;
};

Registry &Timers()
{
    static Registry *registry = new Registry;
    return *registry;
}

// Sleeps until deadline in short absolute steps; false when the event was killed.
bool SleepUntil(const TimerEvent &event, long long deadline)
{
    for (;;) {
        if (event.killed)
            return false;
        const long long now = Now();
        if (now >= deadline)
            return true;
        const timespec wake = FromNanoseconds(std::min(deadline, now + kWakeNanoseconds));
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
    }
}

// Removes a one-shot event that has fired, unless a kill already took it.
void Retire(TimerEvent &event)
{
    Registry &registry = Timers();
    std::lock_guard guard(registry.lock);
    const auto found = registry.events.find(event.id);
    if (found != registry.events.end() && found->second.get() == &event) {
        event.thread.detach();
        registry.events.erase(found);
    }
}

void Run(std::shared_ptr<TimerEvent> event)
{
    const long long period = static_cast<long long>(event->delay) * 1'000'000;
    long long deadline = Now();
    for (;;) {
        deadline += period;
        if (Now() - deadline > kMaxLagNanoseconds)
            deadline = Now();
        if (!SleepUntil(*event, deadline))
            return;
        {
            std::lock_guard guard(event->lock);
            if (event->killed)
                return;
            event->running = true;
        }
        event->callback(event->id, 0, event->user, 0, 0);
        {
            std::lock_guard guard(event->lock);
            event->running = false;
        }
        event->idle.notify_all();
        if (!event->periodic) {
            Retire(*event);
            return;
        }
    }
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
    Registry &registry = Timers();
    std::lock_guard guard(registry.lock);
    ++registry.periods[uPeriod];
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod)
{
    Registry &registry = Timers();
    std::lock_guard guard(registry.lock);
    const auto found = registry.periods.find(uPeriod);
    if (found == registry.periods.end())
        return TIMERR_NOCANDO;
    if (--found->second == 0)
        registry.periods.erase(found);
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT, LPTIMECALLBACK fptc, DWORD_PTR dwUser, UINT fuEvent)
{
    // Only function callbacks are offered; the event-object kinds are refused.
    if (uDelay < kMinPeriod || uDelay > kMaxPeriod || fptc == nullptr ||
        (fuEvent & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) != 0)
        return 0;

    auto event = std::make_shared<TimerEvent>();
    event->delay = uDelay;
    event->periodic = (fuEvent & TIME_PERIODIC) != 0;
    event->callback = fptc;
    event->user = dwUser;

    Registry &registry = Timers();
    std::lock_guard guard(registry.lock);
    event->id = registry.nextId++;
    if (registry.nextId == 0)
        registry.nextId = 1;
    try {
        // The thread starts under the registry lock, so it cannot retire itself before
        // it is registered.
        event->thread = std::thread(Run, event);
    } catch (const std::system_error &) {
        return 0;
    }
    registry.events.emplace(event->id, event);
    return event->id;
}

MMRESULT WINAPI timeKillEvent(UINT uTimerID)
{
    std::shared_ptr<TimerEvent> event;
    {
        Registry &registry = Timers();
        std::lock_guard guard(registry.lock);
        const auto found = registry.events.find(uTimerID);
        if (found == registry.events.end())
            return MMSYSERR_INVALPARAM;
        event = found->second;
        registry.events.erase(found);
    }
    {
        std::unique_lock guard(event->lock);
        event->killed = true;
        // From its own callback the event cannot wait for itself: its thread ends
        // when the callback returns.
        if (event->thread.get_id() == std::this_thread::get_id()) {
            event->thread.detach();
            return MMSYSERR_NOERROR;
        }
        event->idle.wait(guard, [&] { return !event->running; });
    }
    event->thread.join();
    return MMSYSERR_NOERROR;
}
