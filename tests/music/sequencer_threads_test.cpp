// The sequencer on the real multimedia timer while the main thread stops, plays, closes
// and opens it, built with ThreadSanitizer: no race, no deadlock, no read of a song
// that was released.
#include "music/midi_sequencer.h"

#include "midi_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {

// The system's own calls, counting what the timer's thread does through them.
class CountingSystem final : public MIDI_SYSTEM {
public:
    explicit CountingSystem(std::thread::id mainThread) : m_mainThread(mainThread) {}

    std::atomic<int> timerThreadMessages{0};
    std::atomic<int> timerThreadRestarts{0};

    UINT MidiOutGetNumDevs() override { return m_system.MidiOutGetNumDevs(); }
    MMRESULT MidiOutGetDevCaps(UINT deviceId, MIDIOUTCAPSA &caps) override
    {
        return m_system.MidiOutGetDevCaps(deviceId, caps);
    }
    MMRESULT MidiOutOpen(HMIDIOUT &output, UINT deviceId) override { return m_system.MidiOutOpen(output, deviceId); }
    MMRESULT MidiOutReset(HMIDIOUT output) override { return m_system.MidiOutReset(output); }
    MMRESULT MidiOutShortMsg(HMIDIOUT output, DWORD message) override
    {
        if (std::this_thread::get_id() != m_mainThread)
            ++timerThreadMessages;
        return m_system.MidiOutShortMsg(output, message);
    }
    MMRESULT MidiOutClose(HMIDIOUT output) override { return m_system.MidiOutClose(output); }
    MMRESULT TimeGetDevCaps(TIMECAPS &caps) override { return m_system.TimeGetDevCaps(caps); }
    MMRESULT TimeBeginPeriod(UINT period) override { return m_system.TimeBeginPeriod(period); }
    MMRESULT TimeEndPeriod(UINT period) override { return m_system.TimeEndPeriod(period); }
    UINT TimeSetEvent(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user) override
    {
        if (std::this_thread::get_id() != m_mainThread)
            ++timerThreadRestarts;
        return m_system.TimeSetEvent(period, callback, user);
    }
    MMRESULT TimeKillEvent(UINT timerId) override { return m_system.TimeKillEvent(timerId); }
    void Sleep(DWORD milliseconds) override { m_system.Sleep(milliseconds); }

private:
    MIDI_SYSTEM &m_system = WinmmSystem();
    std::thread::id m_mainThread;
};

TEST(SequencerThreads, TicksOnTheTimerThreadWhileTheMainThreadStopsPlaysAndCloses)
{
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vellumora-threads-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "song.mid").string();
    {
        // About 6 ms long at 1.92 ticks per period, so the timer thread restarts it often.
        std::ofstream(path, std::ios::binary)
            << Song(1, 960, {NoteOn(0, 60) + NoteOff(5, 60) + EndOfTrack(5), NoteOn(3, 64) + EndOfTrack(8)});
    }

    CountingSystem system(std::this_thread::get_id());
    {
        MIDI_SEQUENCER sequencer(system);
        sequencer.Open(nullptr);
        std::mt19937 random(7);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            switch (random() % 16) {
            case 0:
                sequencer.Close();
                sequencer.Open(nullptr);
                break;
            case 1:
            case 2:
            case 3:
                sequencer.Stop();
                break;
            case 4:
                sequencer.Close();
                break;
            case 5:
            case 6:
                sequencer.Play();
                break;
            default:
                sequencer.Play(path.c_str());
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        }
        sequencer.Play(path.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } // destroyed while playing

    EXPECT_GT(system.timerThreadMessages.load(), 0);
    EXPECT_GT(system.timerThreadRestarts.load(), 0);
    std::filesystem::remove_all(folder);
}

} // namespace
