/*
 * Passes the MIDI output calls, the timer resolution calls and Sleep straight to Windows. The
 * timer itself is different: starting and ending it go to MidiTimer, which does its own
 * scheduling.
 */
#include "music/midi_system.h"

#include "music/midi_timer.h"

namespace {

class WINMM_SYSTEM final : public MIDI_SYSTEM {
public:
    UINT MidiOutGetNumDevs() override { return midiOutGetNumDevs(); }
    MMRESULT MidiOutGetDevCaps(UINT deviceId, MIDIOUTCAPSA &caps) override
    {
        return midiOutGetDevCapsA(deviceId, &caps, sizeof caps);
    }
    MMRESULT MidiOutOpen(HMIDIOUT &output, UINT deviceId) override
    {
        return midiOutOpen(&output, deviceId, 0, 0, CALLBACK_NULL);
    }
    MMRESULT MidiOutReset(HMIDIOUT output) override { return midiOutReset(output); }
    MMRESULT MidiOutShortMsg(HMIDIOUT output, DWORD message) override
    {
        return midiOutShortMsg(output, message);
    }
    MMRESULT MidiOutClose(HMIDIOUT output) override { return midiOutClose(output); }

    MMRESULT TimeGetDevCaps(TIMECAPS &caps) override { return timeGetDevCaps(&caps, sizeof caps); }
    MMRESULT TimeBeginPeriod(UINT period) override { return timeBeginPeriod(period); }
    MMRESULT TimeEndPeriod(UINT period) override { return timeEndPeriod(period); }
    UINT TimeSetEvent(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user) override
    {
        // The id returned is MidiTimer's own and not that of a system event, so only TimeKillEvent
        // below can end this timer.
        return MidiTimer().Start(period, callback, user);
    }
    MMRESULT TimeKillEvent(UINT timerId) override { return MidiTimer().Kill(timerId); }

    // The leading :: is needed: without it the method would call itself without end.
    void Sleep(DWORD milliseconds) override { ::Sleep(milliseconds); }
};

} // namespace

MIDI_SYSTEM &WinmmSystem()
{
    static WINMM_SYSTEM system;
    return system;
}
