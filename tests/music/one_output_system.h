// Stand-ins for the multimedia calls where only what the sequencer sends matters: one
// MIDI output that is always there and takes every message, and a timer that the
// program fires itself, one 1 ms period at a time, with no clock and no waiting.
#pragma once

#include "music/midi_system.h"

#include <utility>

// The output: each short message is handed to Sent.
class OneOutputSystem : public MIDI_SYSTEM {
public:
    UINT MidiOutGetNumDevs() override { return 1; }
    MMRESULT MidiOutGetDevCaps(UINT, MIDIOUTCAPSA &caps) override
    {
        caps = {};
        return MMSYSERR_NOERROR;
    }
    MMRESULT MidiOutOpen(HMIDIOUT &output, UINT) override
    {
        output = reinterpret_cast<HMIDIOUT>(this);
        return MMSYSERR_NOERROR;
    }
    MMRESULT MidiOutReset(HMIDIOUT) override { return MMSYSERR_NOERROR; }
    MMRESULT MidiOutShortMsg(HMIDIOUT, DWORD message) override
    {
        Sent(message);
        return MMSYSERR_NOERROR;
    }
    MMRESULT MidiOutClose(HMIDIOUT) override { return MMSYSERR_NOERROR; }

protected:
    virtual void Sent(DWORD message) = 0;
};

// The output and the fired timer.
class FiredTimerSystem : public OneOutputSystem {
public:
    int starts = 0; // timer events started

    // One period passes and the live event's callback runs if it is due; false when no
    // event is live.
    bool Fire() { return Pass(false); }
    // One period passes and the live event's callback runs, due or not.
    bool FireNow() { return Pass(true); }

    MMRESULT TimeGetDevCaps(TIMECAPS &caps) override
    {
        caps.wPeriodMin = 1;
        caps.wPeriodMax = 1000000;
        return MMSYSERR_NOERROR;
    }
    MMRESULT TimeBeginPeriod(UINT) override { return MMSYSERR_NOERROR; }
    MMRESULT TimeEndPeriod(UINT) override { return MMSYSERR_NOERROR; }
    UINT TimeSetEvent(UINT, MUSIC_TIMER_PROC callback, DWORD_PTR user) override
    {
        ++starts;
        m_callback = callback;
        m_user = user;
        m_passed = 0;
        m_due = 1;
        return ++m_id;
    }
    MMRESULT TimeKillEvent(UINT) override
    {
        m_callback = nullptr;
        return MMSYSERR_NOERROR;
    }
    void Sleep(DWORD) override {}

protected:
    // The periods fired so far.
    long Period() const { return m_period; }

private:
    bool Pass(bool evenIfNotDue)
    {
        if (!m_callback)
            return false;
        ++m_period;
        if (++m_passed < m_due && !evenIfNotDue)
            return true;
        const UINT id = m_id;
        const UINT due = m_callback(id, std::exchange(m_passed, 0), m_user);
        // The callback may have ended the event, or started another.
        if (m_callback && m_id == id)
            m_due = due;
        return true;
    }

    long m_period = 0;
    UINT m_id = 0;
    UINT m_passed = 0;
    UINT m_due = 1;
    MUSIC_TIMER_PROC m_callback = nullptr;
    DWORD_PTR m_user = 0;
};
