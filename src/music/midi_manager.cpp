/*
 * Turns activation of the application into music or silence. Start-up calls InitializedMIDI and
 * then SetInitialized; after that each activation runs InitializedMIDI again, with the path
 * rebuilt from the folder current at that moment. Deactivation closes the output, which is why
 * activation has to reopen it.
 */
#include "music/midi_manager.h"

#include "diag/log.h"

#include <cstdio>

const char *const g_TuneNames[] = {"Vellumo6.mid", nullptr};

MIDI_MANAGER MidiManager;

MIDI_MANAGER::MIDI_MANAGER() : MIDI_MANAGER(WinmmSystem()) {}

MIDI_MANAGER::MIDI_MANAGER(MIDI_SYSTEM &system) : m_sequencer(system) {}

void MIDI_MANAGER::InitializedMIDI(const char *const *tuneNames, HWND mainWindow)
{
    m_tuneNames = tuneNames;
    MIDI_TUNE &tune = m_tunes[0];
    tune.name = tuneNames[0];

    char folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    // A path that does not fit its buffer is refused: the tune then stays silent.
    const bool fits = tune.name && length > 0 && length < MAX_PATH &&
                      std::snprintf(tune.path, sizeof tune.path, "%s\\%s", folder, tune.name) <
                          static_cast<int>(sizeof tune.path);
    // An empty path makes the load fail, whereas null would make the sequencer replay its last
    // path.
    if (!fits)
        tune.path[0] = '\0';

    m_sequencer.Open(mainWindow);
    PlayMIDI();
}

void MIDI_MANAGER::PlayMIDI()
{
    LogMessage("PlayMIDI BattleMode %i", BattleMode);
    if (m_active)
        m_sequencer.Play(m_tunes[BattleMode].path);
}

void MIDI_MANAGER::StopMIDI()
{
    m_sequencer.Close();
}

void MIDI_MANAGER::ActivateApp(WPARAM wParam, HWND mainWindow)
{
    LogMessage("WM_ACTIVATEAPP %i", m_active);
    // Kept even before start-up is done, since PlayMIDI stays silent while this is 0.
    m_active = static_cast<int>(wParam);
    if (wParam == 0) {
        StopMIDI();
        return;
    }
    LogMessage("MIDI_MANAGER::ActivateApp %i", m_active);
    if (m_initialized == TRUE)
        InitializedMIDI(m_tuneNames, mainWindow);
}
