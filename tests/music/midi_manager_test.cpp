/*
 * Checks when the manager opens and closes the MIDI output and when it starts the tune. Activation
 * and start-up may come in either order, and the tune plays once both have happened. The tests
 * call the manager as the application would, fire timer periods by hand, and read the openings,
 * closes, messages and log lines that result. The fixture writes the tune into a temporary folder
 * which is also the current directory, so the manager finds it by name.
 */
#include "music/midi_manager.h"

#include "midi_bytes.h"
#include "recording_system.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// A short MIDI message packs the status into the low byte and the data bytes above it, here
// 0x643C90. The velocity 0x64 is the one NoteOn writes.
constexpr DWORD kNoteOn60 = 0x90 | 60 << 8 | 0x64 << 16;
const HWND kMainWindow = reinterpret_cast<HWND>(0x1234);

class ManagerTest : public testing::Test {
protected:
    // The note is due at once and marks a start. The end lies 500 ticks later, about 2600 periods
    // of 1 ms at the default tempo, so no test here reaches a restart by itself.
    ManagerTest() { m_folder.WriteFile("Vellumo6.mid", Song(0, 96, {NoteOn(0, 60) + EndOfTrack(500)})); }

    // True when the tune is playing from its beginning: its first tick sends its note.
    bool PlaysFromTheBeginning()
    {
        // Fires one period and so moves the song on: a second call after the same start would find
        // no note and give false.
        const std::size_t before = m_system.sent.size();
        return m_system.Fire() && m_system.sent.size() == before + 1 && m_system.sent.back().message == kNoteOn60;
    }

    TempFolder m_folder;
    RecordingSystem m_system;
    // Declared last and so destroyed first, while the system it refers to still exists.
    MIDI_MANAGER m_manager{m_system};
};

TEST_F(ManagerTest, StartsTheTuneAtStartUpWhenAlreadyActive)
{
    m_manager.ActivateApp(1, kMainWindow);
    EXPECT_TRUE(m_system.opened.empty()) << "nothing before start-up";

    m_manager.InitializedMIDI(g_TuneNames, kMainWindow);
    m_manager.SetInitialized();
    EXPECT_EQ(m_system.opened.size(), 1u);
    EXPECT_TRUE(PlaysFromTheBeginning());
    // The number after WM_ACTIVATEAPP is the state before the call, not the one asked for: the
    // first activation logs 0.
    EXPECT_EQ(LoggedMessages(), (std::vector<std::string>{"WM_ACTIVATEAPP 0", "MIDI_MANAGER::ActivateApp 1",
                                                          "PlayMIDI BattleMode 0"}));
}

TEST_F(ManagerTest, StartsTheTuneAtTheFirstActivationAfterStartUp)
{
    m_manager.InitializedMIDI(g_TuneNames, kMainWindow);
    m_manager.SetInitialized();
    EXPECT_EQ(m_system.opened.size(), 1u) << "the output opens at start-up";
    EXPECT_FALSE(m_system.TimerLive()) << "but plays only when active";

    m_manager.ActivateApp(1, kMainWindow);
    EXPECT_TRUE(PlaysFromTheBeginning());
    EXPECT_EQ(m_system.opened.size(), 1u) << "the open output is kept";
}

TEST_F(ManagerTest, ClosesOnDeactivationAndRestartsFromTheBeginningOnActivation)
{
    m_manager.ActivateApp(1, kMainWindow);
    m_manager.InitializedMIDI(g_TuneNames, kMainWindow);
    m_manager.SetInitialized();
    for (int i = 0; i < 50; ++i)
        m_system.Fire();
    // The list at the end of the test covers what is logged from here on.
    ClearLog();

    m_manager.ActivateApp(0, kMainWindow);
    EXPECT_EQ(m_system.closes, 1);
    EXPECT_FALSE(m_system.TimerLive());

    m_manager.ActivateApp(1, kMainWindow);
    EXPECT_EQ(m_system.opened.size(), 2u) << "chosen and opened again";
    EXPECT_TRUE(PlaysFromTheBeginning());

    // Activated again while active: from the beginning once more.
    m_system.Fire();
    m_manager.ActivateApp(1, kMainWindow);
    EXPECT_TRUE(PlaysFromTheBeginning());

    EXPECT_EQ(LoggedMessages(),
              (std::vector<std::string>{"WM_ACTIVATEAPP 1", "WM_ACTIVATEAPP 0", "MIDI_MANAGER::ActivateApp 1",
                                        "PlayMIDI BattleMode 0", "WM_ACTIVATEAPP 1", "MIDI_MANAGER::ActivateApp 1",
                                        "PlayMIDI BattleMode 0"}));
}

TEST_F(ManagerTest, StopMidiClosesTheOutputAndReleasesTheSong)
{
    m_manager.ActivateApp(1, kMainWindow);
    m_manager.InitializedMIDI(g_TuneNames, kMainWindow);
    m_manager.StopMIDI();
    EXPECT_EQ(m_system.closes, 1);
    EXPECT_FALSE(m_system.TimerLive());
    // Each raised timer resolution must be given back, so the two counts have to match.
    EXPECT_EQ(m_system.periodsEnded, m_system.periodsBegun);
}

TEST_F(ManagerTest, AMissingTuneLeavesTheAlbumSilent)
{
    std::filesystem::remove("Vellumo6.mid");
    m_manager.ActivateApp(1, kMainWindow);
    m_manager.InitializedMIDI(g_TuneNames, kMainWindow);
    EXPECT_EQ(m_system.opened.size(), 1u);
    EXPECT_FALSE(m_system.TimerLive());
}

// Makes and enters a folder below base whose joined tune path has length characters;
// nothing when this system cannot.
std::optional<std::filesystem::path> EnterFolderForPathLength(std::filesystem::path base, std::size_t length)
{
    // 13 characters, the separator included.
    const std::size_t tail = std::string("\\Vellumo6.mid").size();
    std::error_code error;
    std::filesystem::create_directories(base, error);
    std::filesystem::current_path(base, error);
    if (error)
        return std::nullopt;
    // The folder as the system spells it, links resolved.
    std::filesystem::path folder = std::filesystem::current_path();
    while (folder.string().size() + tail + 1 < length) {
        // One character is kept for the separator that the append adds. With length 259 and a
        // folder of 60 characters the room is 185, so 100 are added, then the remaining 84: 246 +
        // 13 = 259.
        const std::size_t room = length - tail - folder.string().size() - 1;
        folder /= std::string(std::min<std::size_t>(room, 100), 'd');
    }
    // The length can be missed by one, since a single character left over cannot hold both a
    // separator and a name. It also fails when the base is already too long.
    if (folder.string().size() + tail != length)
        return std::nullopt;
    std::filesystem::create_directories(folder, error);
    std::filesystem::current_path(folder, error);
    if (error)
        return std::nullopt;
    return folder;
}

TEST_F(ManagerTest, RefusesATunePathThatDoesNotFitItsBuffer)
{
    // MAX_PATH characters including the terminator: 259 fit, 260 do not.
    for (const std::size_t length : {259u, 260u, 400u}) {
        const auto folder = EnterFolderForPathLength(m_folder.Path() / std::to_string(length), length);
        if (!folder)
            GTEST_SKIP() << "this system cannot enter a folder of " << length - 13 << " characters";
        std::filesystem::copy_file(m_folder.Path() / "Vellumo6.mid", *folder / "Vellumo6.mid");

        // Ends the tune of the previous length, so that a live timer below can come only from this
        // one.
        m_manager.StopMIDI();
        m_manager.ActivateApp(1, kMainWindow);
        m_manager.InitializedMIDI(g_TuneNames, kMainWindow);
        EXPECT_EQ(m_system.TimerLive(), length < MAX_PATH) << length;
    }
}

} // namespace
