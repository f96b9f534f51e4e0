// A stand-in for the multimedia calls: a scripted list of MIDI output devices, an
// output that records what the sequencer sends, and a timer that the test advances
// itself, one period per Fire, with no clock involved. The callback runs only in the
// period it said was due.
#pragma once

#include "music/midi_system.h"

#include <string>
#include <vector>

class RecordingSystem final : public MIDI_SYSTEM {
public:
    struct Device {
        std::string name;
        bool capsReadable = true;
    };
    struct Sent {
        int tick; // the number of periods fired so far; 0 before the first
        DWORD message;
    };

    // The script.
    std::vector<Device> devices = {{"Software Synthesizer"}};
    bool openFails = false;
    bool timerCapsFail = false;
    UINT minimumPeriod = 1;

    // What happened.
    std::vector<UINT> opened;     // device ids asked for
    std::vector<Sent> sent;       // short messages on the open output
    int strayMessages = 0;        // short messages on no or another output
    std::vector<int> resets;      // ticks at which the open output was reset
    int closes = 0;
    std::vector<UINT> eventPeriods; // one per timer event started
    int kills = 0;
    int periodsBegun = 0;
    int periodsEnded = 0;
    int sleeps = 0;
    int callbacks = 0;              // timer callbacks run

    // One period of the live timer event passes, running its callback when it is due;
    // false when no event is live.
    bool Fire();
    // The periods fired so far.
    int Ticks() const { return m_ticks; }
    bool TimerLive() const { return m_live; }
    // The messages sent, without their ticks.
    std::vector<DWORD> Messages() const;

    UINT MidiOutGetNumDevs() override;
    MMRESULT MidiOutGetDevCaps(UINT deviceId, MIDIOUTCAPSA &caps) override;
    MMRESULT MidiOutOpen(HMIDIOUT &output, UINT deviceId) override;
    MMRESULT MidiOutReset(HMIDIOUT output) override;
    MMRESULT MidiOutShortMsg(HMIDIOUT output, DWORD message) override;
    MMRESULT MidiOutClose(HMIDIOUT output) override;
    MMRESULT TimeGetDevCaps(TIMECAPS &caps) override;
    MMRESULT TimeBeginPeriod(UINT period) override;
    MMRESULT TimeEndPeriod(UINT period) override;
    UINT TimeSetEvent(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user) override;
    MMRESULT TimeKillEvent(UINT timerId) override;
    void Sleep(DWORD milliseconds) override;

private:
    HMIDIOUT OutputHandle() { return reinterpret_cast<HMIDIOUT>(&m_outputToken); }

    int m_outputToken = 0;
    bool m_outputOpen = false;
    int m_ticks = 0;
    UINT m_timerId = 0;
    bool m_live = false;
    MUSIC_TIMER_PROC m_callback = nullptr;
    DWORD_PTR m_user = 0;
    UINT m_periodsPassed = 0; // since the previous callback
    UINT m_periodsDue = 1;
};
