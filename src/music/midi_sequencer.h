// The sequencer: plays one song on a MIDI output, driven by the periodic multimedia
// timer, and starts it again from the file each time it ends.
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
    // One timer period of event timerId, on the timer's thread.
    void Tick(UINT timerId);

    // The device chosen by the last Open: a number, -1 for the mapper, -2 when opening failed.
    LONG DeviceId() const { return m_deviceId; }

private:
    static void CALLBACK TimerProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

    void ChooseDevice();
    HMIDIOUT OpenDevice(LONG deviceId);
    void PlayLocked(const char *path);
    void StopLocked();
    void Rewind();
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
