// The music manager: plays the background tune while the application is active,
// closing the MIDI output when it loses activation and restarting the tune from its
// beginning when it is activated again.
#pragma once

#include "music/midi_sequencer.h"
#include "music/midi_system.h"
#include "win32.h"

// The tune table: "Vellumo6.mid", then the null entry.
extern const char *const g_TuneNames[];

struct MIDI_TUNE {
    const char *name;
    // The full path of the tune file; empty when it would not fit.
    char path[MAX_PATH];
};

class MIDI_MANAGER {
public:
    // Plays through the system's multimedia calls.
    MIDI_MANAGER();
    explicit MIDI_MANAGER(MIDI_SYSTEM &system);

    // Builds the tune's path from the current folder, opens the MIDI output and plays.
    // tuneNames lists file names and ends with a null entry.
    void InitializedMIDI(const char *const *tuneNames, HWND mainWindow);
    // Plays the tune from its beginning when the application is active.
    void PlayMIDI();
    // Stops the tune, closes the output and releases the song.
    void StopMIDI();
    // WM_ACTIVATEAPP: closes the output on deactivation; on activation after start-up,
    // opens it again and restarts the tune.
    void ActivateApp(WPARAM wParam, HWND mainWindow);
    // The start-up sequence calls this after its own InitializedMIDI.
    void SetInitialized() { m_initialized = TRUE; }

private:
    int BattleMode = 0;
    MIDI_TUNE m_tunes[1] = {};
    const char *const *m_tuneNames = g_TuneNames;
    int m_active = 0;
    BOOL m_initialized = FALSE;
    MIDI_SEQUENCER m_sequencer;
};

extern MIDI_MANAGER MidiManager;
