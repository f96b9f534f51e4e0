// The multimedia calls the sequencer makes: MIDI output and the music timer. The
// program goes through the system's own calls; tests put a recording stand-in in
// their place and fire its timer themselves.
#pragma once

#include "win32.h"

// The music timer's callback, on the timer's thread: periods is the number of whole
// periods since the previous call (since the start for the first). Returns how many
// periods after this call it is due again, at least 1.
using MUSIC_TIMER_PROC = UINT (*)(UINT timerId, UINT periods, DWORD_PTR user);

class MIDI_SYSTEM {
public:
    virtual ~MIDI_SYSTEM() = default;

    virtual UINT MidiOutGetNumDevs() = 0;
    virtual MMRESULT MidiOutGetDevCaps(UINT deviceId, MIDIOUTCAPSA &caps) = 0;
    // Opens device deviceId (MIDI_MAPPER for the mapper) with no callback.
    virtual MMRESULT MidiOutOpen(HMIDIOUT &output, UINT deviceId) = 0;
    virtual MMRESULT MidiOutReset(HMIDIOUT output) = 0;
    virtual MMRESULT MidiOutShortMsg(HMIDIOUT output, DWORD message) = 0;
    virtual MMRESULT MidiOutClose(HMIDIOUT output) = 0;

    virtual MMRESULT TimeGetDevCaps(TIMECAPS &caps) = 0;
    virtual MMRESULT TimeBeginPeriod(UINT period) = 0;
    virtual MMRESULT TimeEndPeriod(UINT period) = 0;
    // Starts the music timer with a period of period milliseconds: the first call comes
    // one period from now, each later one when the previous call said it is due. The
    // timer sleeps in between. Returns its id, 0 on failure.
    virtual UINT TimeSetEvent(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user) = 0;
    // Cancels the timer; from another thread it first waits for a running callback, from
    // the timer's own callback it does not.
    virtual MMRESULT TimeKillEvent(UINT timerId) = 0;

    virtual void Sleep(DWORD milliseconds) = 0;
};

// The system's own multimedia calls.
MIDI_SYSTEM &WinmmSystem();
