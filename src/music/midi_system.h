// The multimedia calls the sequencer makes: MIDI output and the periodic timer. The
// program goes through the system's own calls; tests put a recording stand-in in
// their place and fire its timer themselves.
#pragma once

#include "win32.h"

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
    // Starts a periodic event every period milliseconds; returns its id, 0 on failure.
    virtual UINT TimeSetEvent(UINT period, LPTIMECALLBACK callback, DWORD_PTR user) = 0;
    virtual MMRESULT TimeKillEvent(UINT timerId) = 0;

    virtual void Sleep(DWORD milliseconds) = 0;
};

// The system's own multimedia calls.
MIDI_SYSTEM &WinmmSystem();
