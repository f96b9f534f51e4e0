// The music timer over the system's one-shot multimedia timer: it keeps a schedule of
// whole periods counted from its start and arms one event for the period its callback
// says is due next, so the thread sleeps between notes instead of waking every period,
// and late wake-ups never shift the periods that follow.
#pragma once

#include "music/midi_system.h"
#include "win32.h"

#include <map>
#include <memory>
#include <mutex>

class MIDI_TIMER {
public:
    // Starts a schedule of period milliseconds; the first call comes one period from now.
    // Returns its id, 0 when no event could be armed.
    UINT Start(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user);
    // Ends a schedule. From another thread it waits for a running callback; from the
    // callback itself it does not.
    MMRESULT Kill(UINT id);

private:
    struct Schedule;
    static void CALLBACK Fire(UINT eventId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
    std::shared_ptr<Schedule> Find(UINT id);
    void Run(Schedule &schedule);
    static UINT Arm(Schedule &schedule);

    std::mutex m_lock;
    std::map<UINT, std::shared_ptr<Schedule>> m_schedules;
    UINT m_nextId = 1;
};

// The process's music timer; never destroyed, as a late callback may still find it.
MIDI_TIMER &MidiTimer();
