// The sequencer: plays one song on a MIDI output, driven by the music timer, and starts
// it again from the file each time it ends. Time is counted in timer periods; the timer
// sleeps until the period in which the next event falls due.
#pragma once

#include "music/midi_file.h"
#include "music/midi_system.h"
#include "win32.h"

#include <mutex>
#include <string>

class MIDI_SEQUENCER {
public:
    explicit MIDI_SEQUENCER(MIDI_SYSTEM &system);
    ~MIDI_SEQUENCER();
    MIDI_SEQUENCER(const MIDI_SEQUENCER &) = delete;
    MIDI_SEQUENCER &operator=(const MIDI_SEQUENCER &) = delete;

    // Chooses and opens an output device unless one is open.
    void Open(HWND ownerWindow);
    // Loads path (or the last path when null) and plays it from the beginning; a file
    // that cannot be loaded leaves everything as it was.
    void Play(const char *path = nullptr);
    // Stops the timer and silences the output; the song stays loaded.
    void Stop();
    // Stops, closes the output and releases the song.
    void Close();
    // Advances periods timer periods of event timerId, on the timer's thread, exactly as
    // that many calls of one period each would. Returns the periods until the next one
    // in which something is due.
    UINT Tick(UINT timerId, UINT periods = 1);

    // The device chosen by the last Open: a number, -1 for the mapper, -2 when opening failed.
    LONG DeviceId() const { return m_deviceId; }

private:
    static UINT TimerProc(UINT timerId, UINT periods, DWORD_PTR user);

    void ChooseDevice();
    HMIDIOUT OpenDevice(LONG deviceId);
    void PlayLocked(const char *path);
    void StopLocked();
    void Rewind();
    bool Step();
    UINT PeriodsUntilDue() const;
    void EndOfSong();
    BOOL DispatchEvent(MIDI_TRACK &track);
    double TicksPerPeriod() const;

    MIDI_SYSTEM &m_system;
    // Tick and the main thread's operations exclude each other with this lock. Tick only
    // tries it (a holder is about to stop or restart playback anyway), so a holder may
    // kill the timer and wait for its callback without deadlock. The end-of-song restart
    // runs in Tick under the lock, so Close cannot overlap it.
    std::mutex m_lock;
    HWND m_ownerWindow = nullptr;
    HMIDIOUT m_output = nullptr;
    MIDI_SONG m_song{};
    UINT m_timerPeriod = 0;
    BOOL m_timerRunning = FALSE;
    UINT m_timerId = 0;
    LONG m_deviceId = 0;
    // A copy, so that the caller may rewrite its text while the timer thread reloads.
    std::string m_lastPath;
};
