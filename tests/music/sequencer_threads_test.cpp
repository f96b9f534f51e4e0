// The sequencer on the real multimedia timer while the main thread stops, plays, closes
// and opens it, built with ThreadSanitizer: no race, no deadlock, no read of a song
// that was released. And the tune's tempo in real time on that timer.
#include "music/midi_sequencer.h"

#include "midi_bytes.h"
#include "one_output_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace {

// The system's own calls, counting what the timer's thread does through them.
class CountingSystem final : public MIDI_SYSTEM {
public:
    // Takes the id of the thread that drives the sequencer; a call from a different thread is
    // counted as the timer's.
    explicit CountingSystem(std::thread::id mainThread) : m_mainThread(mainThread) {}

    // Atomic because the timer's thread adds to it while the main thread runs.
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
        // A start from the timer's thread means that the sequencer began an event from inside a
        // callback, not from a call the test made.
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
    // The random number in the name keeps runs that share the temporary folder apart.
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
        // The inner block destroys the sequencer before the counts are read, and while the system
        // it refers to still exists.
        MIDI_SEQUENCER sequencer(system);
        sequencer.Open(nullptr);
        // The fixed seed gives the same order of calls and pauses in each run; only how many fit
        // into the three seconds varies.
        std::mt19937 random(7);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            // Of 16 draws, on average nine play the file, three stop, two call Play without a
            // path, one closes and one closes and reopens.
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
                // No Open follows, so the next calls can meet a sequencer that has been closed.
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
            // Pauses run from 0 to just under 20 ms against a song of about 6 ms, so the next call
            // may land inside the song or after several repeats.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        }
        sequencer.Play(path.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } // destroyed while playing

    // Without these two checks the test would also pass if the timer's thread had never sent a
    // message or restarted the song.
    EXPECT_GT(system.timerThreadMessages.load(), 0);
    EXPECT_GT(system.timerThreadRestarts.load(), 0);
    std::filesystem::remove_all(folder);
}

// The system's own timer, with an output that notes when each message arrives and a
// count of the timer's calls.
class TimingSystem final : public OneOutputSystem {
public:
    using Clock = std::chrono::steady_clock;

    // Filled from Sent during playback without a lock; the test reads it only after Close.
    std::vector<Clock::time_point> noteOns;
    std::atomic<int> calls{0};

    MMRESULT TimeGetDevCaps(TIMECAPS &caps) override { return m_system.TimeGetDevCaps(caps); }
    MMRESULT TimeBeginPeriod(UINT period) override { return m_system.TimeBeginPeriod(period); }
    MMRESULT TimeEndPeriod(UINT period) override { return m_system.TimeEndPeriod(period); }
    UINT TimeSetEvent(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user) override
    {
        // Both are stored before the real event starts, since Counted reads them and may run on
        // the timer's thread before TimeSetEvent returns.
        m_callback = callback;
        m_user = user;
        return m_system.TimeSetEvent(period, &Counted, reinterpret_cast<DWORD_PTR>(this));
    }
    MMRESULT TimeKillEvent(UINT timerId) override { return m_system.TimeKillEvent(timerId); }
    void Sleep(DWORD) override {}

private:
    void Sent(DWORD message) override
    {
        // The mask drops the channel from the status byte: 0x93 becomes 0x90, a note on. The
        // velocity is not looked at.
        if ((message & 0xF0) == 0x90)
            noteOns.push_back(Clock::now());
    }
    // Stands between the timer and the sequencer's callback: the timer's user value is this
    // object, and the sequencer's own is passed on from m_user. The callback's result goes back
    // unchanged, so the count does not alter when the timer wakes next.
    static UINT Counted(UINT timerId, UINT periods, DWORD_PTR user)
    {
        auto &system = *reinterpret_cast<TimingSystem *>(user);
        ++system.calls;
        return system.m_callback(timerId, periods, system.m_user);
    }

    MIDI_SYSTEM &m_system = WinmmSystem();
    MUSIC_TIMER_PROC m_callback = nullptr;
    DWORD_PTR m_user = 0;
};

TEST(SequencerThreads, PlaysTheTuneAtItsTempoInRealTimeAndSleepsBetweenNotes)
{
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vellumora-tempo-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "song.mid").string();
    // A note every 240 ticks at 480 a quarter note: 250 ms apart at 500000, the tempo
    // halved after the fifth note.
    std::string track;
    for (int note = 0; note < 5; ++note)
        track += NoteOn(note == 0 ? 0 : 240, 60);
    // A delta of 0 puts the change at tick 960, together with the fifth note. The 240 ticks to the
    // sixth note then last 125 ms.
    track += Tempo(0, 250000);
    for (int note = 0; note < 5; ++note)
        track += NoteOn(240, 60);
    // The end lies 10000 ticks after the last note, about 5.2 s at the faster tempo, so the song
    // cannot start over and add notes during the test. The temporary stream closes at the end of
    // this statement, before Play opens the file.
    std::ofstream(path, std::ios::binary) << Song(0, 480, {track + EndOfTrack(10000)});

    TimingSystem system;
    MIDI_SEQUENCER sequencer(system);
    sequencer.Open(nullptr);
    sequencer.Play(path.c_str());
    // The last note is due at 1625 ms, which leaves 275 ms to spare.
    std::this_thread::sleep_for(std::chrono::milliseconds(1900));
    // No note is left to play by now, so the timer has seconds to wait. A Close that had to sit
    // out that wait would far exceed the 50 ms allowed below.
    const auto stopping = TimingSystem::Clock::now();
    sequencer.Close();
    const auto stopped = TimingSystem::Clock::now();

    // An assertion that ends the test here, because the loop indexes up to noteOns[9].
    ASSERT_EQ(system.noteOns.size(), 10u);
    for (int note = 1; note < 10; ++note) {
        // Note 4 is expected at 1000 ms, note 5 at 1125 and note 9 at 1625. Times count from the
        // first note, so a delay in starting does not matter, and an error that builds up from
        // note to note would show.
        const double expected = note <= 4 ? 250.0 * note : 1000.0 + 125.0 * (note - 4);
        const double actual =
            std::chrono::duration<double, std::milli>(system.noteOns[note] - system.noteOns[0]).count();
        EXPECT_NEAR(actual, expected, 10.0) << "note " << note;
    }
    // Waking every millisecond would make about 1900 calls in this time; ten notes need only a few
    // more than ten.
    EXPECT_LT(system.calls.load(), 40) << "the timer wakes for the notes, not every period";
    EXPECT_LT(stopped - stopping, std::chrono::milliseconds(50)) << "a sleeping timer stops at once";
    std::filesystem::remove_all(folder);
}

} // namespace
