/*
 * Imitates one MIDI output and one timer event at a time, and logs what is asked of them. m_ticks
 * advances only in Fire and stamps each accepted message and reset, so a test can compare times
 * without a clock. TimeSetEvent has to come before Fire, which runs the stored callback and takes
 * its result as the wait until the next one.
 */
#include "recording_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

bool RecordingSystem::Fire()
{
    if (!m_live)
        return false;
    ++m_ticks;
    // After a callback that returned 3, two calls stop here and the third runs it with periods =
    // 3. A return of 0 acts like 1.
    if (++m_periodsPassed < m_periodsDue)
        return true;
    // Copied first, because the callback may start another event on this object and so change
    // m_timerId.
    const UINT timerId = m_timerId;
    const UINT periods = std::exchange(m_periodsPassed, 0);
    ++callbacks;
    const UINT due = m_callback(timerId, periods, m_user);
    // A callback that ended its own event and started another leaves that one's schedule.
    if (m_live && m_timerId == timerId)
        m_periodsDue = due;
    return true;
}

std::vector<DWORD> RecordingSystem::Messages() const
{
    std::vector<DWORD> messages;
    for (const Sent &entry : sent)
        messages.push_back(entry.message);
    return messages;
}

UINT RecordingSystem::MidiOutGetNumDevs()
{
    return static_cast<UINT>(devices.size());
}

MMRESULT RecordingSystem::MidiOutGetDevCaps(UINT deviceId, MIDIOUTCAPSA &caps)
{
    if (deviceId >= devices.size())
        return MMSYSERR_BADDEVICEID;
    if (!devices[deviceId].capsReadable)
        return MMSYSERR_NODRIVER;
    caps = {};
    const std::string &name = devices[deviceId].name;
    std::memcpy(caps.szPname, name.c_str(), std::min(name.size() + 1, sizeof caps.szPname));
    return MMSYSERR_NOERROR;
}

MMRESULT RecordingSystem::MidiOutOpen(HMIDIOUT &output, UINT deviceId)
{
    // Noted before the check, so refused attempts are listed too.
    opened.push_back(deviceId);
    if (openFails || m_outputOpen)
        return MMSYSERR_ALLOCATED;
    m_outputOpen = true;
    output = OutputHandle();
    return MMSYSERR_NOERROR;
}

MMRESULT RecordingSystem::MidiOutReset(HMIDIOUT output)
{
    if (!m_outputOpen || output != OutputHandle())
        return MMSYSERR_INVALHANDLE;
    resets.push_back(m_ticks);
    return MMSYSERR_NOERROR;
}

MMRESULT RecordingSystem::MidiOutShortMsg(HMIDIOUT output, DWORD message)
{
    // The handle is the address of this object's m_outputToken, so a handle from elsewhere counts
    // as stray even while the output is open.
    if (!m_outputOpen || output != OutputHandle()) {
        ++strayMessages;
        return MMSYSERR_INVALHANDLE;
    }
    sent.push_back({m_ticks, message});
    return MMSYSERR_NOERROR;
}

MMRESULT RecordingSystem::MidiOutClose(HMIDIOUT output)
{
    if (!m_outputOpen || output != OutputHandle())
        return MMSYSERR_INVALHANDLE;
    m_outputOpen = false;
    ++closes;
    return MMSYSERR_NOERROR;
}

MMRESULT RecordingSystem::TimeGetDevCaps(TIMECAPS &caps)
{
    if (timerCapsFail)
        return MMSYSERR_ERROR;
    caps.wPeriodMin = minimumPeriod;
    caps.wPeriodMax = 1000000;
    return MMSYSERR_NOERROR;
}

MMRESULT RecordingSystem::TimeBeginPeriod(UINT)
{
    ++periodsBegun;
    return TIMERR_NOERROR;
}

MMRESULT RecordingSystem::TimeEndPeriod(UINT)
{
    ++periodsEnded;
    return TIMERR_NOERROR;
}

UINT RecordingSystem::TimeSetEvent(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user)
{
    eventPeriods.push_back(period);
    // A new id for each start lets Fire and TimeKillEvent tell this event from the one it
    // replaces.
    m_timerId += 1;
    m_live = true;
    m_callback = callback;
    m_user = user;
    m_periodsPassed = 0;
    // The first callback is due on the very next Fire.
    m_periodsDue = 1;
    return m_timerId;
}

MMRESULT RecordingSystem::TimeKillEvent(UINT timerId)
{
    // The id of an event since replaced is refused and not counted in kills.
    if (!m_live || timerId != m_timerId)
        return MMSYSERR_INVALPARAM;
    m_live = false;
    ++kills;
    return MMSYSERR_NOERROR;
}

void RecordingSystem::Sleep(DWORD)
{
    ++sleeps;
}
