#include "music/midi_timer.h"

#include <utility>

namespace {

// A wake-up this much behind its schedule (the process was stopped, the machine slept)
// plays on from where it was instead of catching up on everything it missed at once.
constexpr ULONGLONG kLongestLag = 1000;

} // namespace

struct MIDI_TIMER::Schedule {
    UINT id = 0;
    UINT period = 0;
    MUSIC_TIMER_PROC callback = nullptr;
    DWORD_PTR user = 0;
    // timeGetTime at the start; every due time is a whole number of periods after it.
    DWORD start = 0;
    ULONGLONG periodsDone = 0;
    ULONGLONG periodsDue = 1;
    // The armed one-shot event, 0 while it runs or when none is armed.
    UINT event = 0;
    bool killed = false;
    // Held while the callback runs; the callback's own Kill takes it again.
    std::recursive_mutex lock;
};

MIDI_TIMER &MidiTimer()
{
    static MIDI_TIMER *const timer = new MIDI_TIMER;
    return *timer;
}

UINT MIDI_TIMER::Start(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user)
{
    auto schedule = std::make_shared<Schedule>();
    schedule->period = period;
    schedule->callback = callback;
    schedule->user = user;
    {
        std::lock_guard guard(m_lock);
        schedule->id = m_nextId++;
        if (m_nextId == 0)
            m_nextId = 1;
        m_schedules.emplace(schedule->id, schedule);
    }
    std::lock_guard running(schedule->lock);
    schedule->start = timeGetTime();
    if (Arm(*schedule) == 0) {
        std::lock_guard guard(m_lock);
        m_schedules.erase(schedule->id);
        return 0;
    }
    return schedule->id;
}

MMRESULT MIDI_TIMER::Kill(UINT id)
{
    std::shared_ptr<Schedule> schedule;
    {
        std::lock_guard guard(m_lock);
        const auto found = m_schedules.find(id);
        if (found == m_schedules.end())
            return MMSYSERR_INVALPARAM;
        schedule = found->second;
        m_schedules.erase(found);
    }
    UINT event = 0;
    {
        std::lock_guard running(schedule->lock);
        schedule->killed = true;
        event = std::exchange(schedule->event, 0);
    }
    // Outside the lock: a firing event waits for it before it sees the schedule killed.
    if (event != 0)
        timeKillEvent(event);
    return MMSYSERR_NOERROR;
}

std::shared_ptr<MIDI_TIMER::Schedule> MIDI_TIMER::Find(UINT id)
{
    std::lock_guard guard(m_lock);
    const auto found = m_schedules.find(id);
    return found == m_schedules.end() ? nullptr : found->second;
}

void CALLBACK MIDI_TIMER::Fire(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    if (const auto schedule = MidiTimer().Find(static_cast<UINT>(user)))
        MidiTimer().Run(*schedule);
}

void MIDI_TIMER::Run(Schedule &schedule)
{
    std::lock_guard running(schedule.lock);
    if (schedule.killed)
        return;
    schedule.event = 0;
    ULONGLONG now = static_cast<DWORD>(timeGetTime() - schedule.start) / schedule.period;
    // An event may fire a little early; it still plays the period it was armed for.
    if (now < schedule.periodsDue)
        now = schedule.periodsDue;
    if ((now - schedule.periodsDue) * schedule.period > kLongestLag) {
        schedule.start += static_cast<DWORD>((now - schedule.periodsDue) * schedule.period);
        now = schedule.periodsDue;
    }
    const UINT periods = static_cast<UINT>(now - schedule.periodsDone);
    const UINT next = schedule.callback(schedule.id, periods, schedule.user);
    if (schedule.killed)
        return;
    schedule.periodsDone = now;
    schedule.periodsDue = now + (next < 1 ? 1 : next);
    Arm(schedule);
}

// Arms the one-shot event for the schedule's next due period, under its lock.
UINT MIDI_TIMER::Arm(Schedule &schedule)
{
    const ULONGLONG dueAt = schedule.periodsDue * schedule.period;
    const ULONGLONG elapsed = static_cast<DWORD>(timeGetTime() - schedule.start);
    const UINT delay = dueAt > elapsed ? static_cast<UINT>(dueAt - elapsed) : 1;
    schedule.event = timeSetEvent(delay, 0, &Fire, schedule.id, TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
    return schedule.event;
}
