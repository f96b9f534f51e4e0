/*
 * Plays small songs through the sequencer on a recording system and checks in which timer period
 * each message goes out. Start writes a song, opens the output and plays it; Fire then stands in
 * for the passing of timer periods, and the recorded messages, resets and timer events are
 * compared with values worked out by hand. Further tests cover restarting, stopping, closing,
 * failing devices and the choice of output. A random test builds tracks along with the messages
 * they should cause, so that loading and playing are held to the same reading of the events.
 */
#include "music/midi_sequencer.h"

#include "midi_bytes.h"
#include "recording_system.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Status in the low byte, then key and velocity, as a short MIDI message is packed. The values
// match what NoteOn and NoteOff write, with velocity 0x64 and 0.
constexpr DWORD kNoteOn60 = 0x90 | 60 << 8 | 0x64 << 16;
constexpr DWORD kNoteOff60 = 0x80 | 60 << 8;
constexpr DWORD kNoteOn62 = 0x90 | 62 << 8 | 0x64 << 16;

class SequencerTest : public testing::Test {
protected:
    // Writes file as "song.mid", opens the output and plays it; what opening the
    // output did is forgotten.
    void Start(const std::string &file)
    {
        m_folder.WriteFile("song.mid", file);
        m_sequencer.Open(nullptr);
        // Opening sends 16 program changes, resets the output and sleeps; left in, they would
        // spoil the counts the tests make.
        m_system.sent.clear();
        m_system.resets.clear();
        m_system.sleeps = 0;
        m_sequencer.Play("song.mid");
    }

    // Closes the sequencer and forgets everything recorded, for the next song.
    void Afresh()
    {
        // Closing comes first, because it records its own kills and closes, which would otherwise
        // land in the new recording. The system is assigned in place, so the sequencer's reference
        // to it stays good.
        m_sequencer.Close();
        m_system = RecordingSystem();
    }

    void Fire(int periods)
    {
        for (int i = 0; i < periods; ++i)
            m_system.Fire();
    }

    // The ticks in which message was sent.
    std::vector<int> TicksOf(DWORD message) const
    {
        // A message sent twice in one tick appears twice, so comparing with a list of one element
        // also proves that it was sent once.
        std::vector<int> ticks;
        for (const auto &entry : m_system.sent) {
            if (entry.message == message)
                ticks.push_back(entry.tick);
        }
        return ticks;
    }

    TempFolder m_folder;
    RecordingSystem m_system;
    // Holds a reference to m_system, so it must be declared after it and destroyed before it.
    MIDI_SEQUENCER m_sequencer{m_system};
};

// Timer period, division and tempo against the ticks in which two events sound: the
// first delta ticks after the start, the second delta ticks after the first.
struct TimingCase {
    UINT period;
    int division;
    std::uint32_t tempo; // 0: none set, 500000
    std::uint32_t delta;
    // Ticks are fired periods counted from 1, so an event without any delay falls into tick 1.
    int firstTick;
    int secondTick;
};

class SequencerTimingTest : public SequencerTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(SequencerTimingTest, SendsEachEventInTheTickItFallsDue)
{
    const TimingCase &test = GetParam();
    // Has to be set before Start, which opens the output and starts the timer.
    m_system.minimumPeriod = test.period;
    const std::string tempo = test.tempo ? Tempo(0, test.tempo) : "";
    // The end lies far beyond the 100 periods fired below, so no restart can add a second pair of
    // notes.
    Start(Song(0, test.division, {tempo + NoteOn(test.delta, 60) + NoteOff(test.delta, 60) + EndOfTrack(1000)}));
    Fire(100);

    EXPECT_EQ(m_system.eventPeriods.front(), test.period);
    EXPECT_EQ(TicksOf(kNoteOn60), std::vector<int>{test.firstTick});
    EXPECT_EQ(TicksOf(kNoteOff60), std::vector<int>{test.secondTick});
}

// A period moves the song by period * 1000 * division / tempo ticks. For 1 ms, 250 and 500000 that
// is 0.5, so a delta of 10 takes 20 periods and is due in ticks 21 and 41. Twice the period, or
// half the tempo with twice the division, moves 1 or 2 ticks at a time. With 4 ms, 125 and 1000000
// it is 0.5 again: 3 ticks take 6 periods, giving 7 and 13.
INSTANTIATE_TEST_SUITE_P(Periods, SequencerTimingTest,
                         testing::Values(
                             // 0.5 ticks per period: the first of 21 ticks reads the delta.
                             TimingCase{1, 250, 0, 10, 21, 41}, TimingCase{2, 250, 0, 10, 11, 21},
                             TimingCase{1, 500, 250000, 10, 6, 11}, TimingCase{4, 125, 1000000, 3, 7, 13},
                             TimingCase{1, 96, 0, 0, 1, 1}));

TEST_F(SequencerTest, ATempoChangeStepsTheTracksAfterItsOwnInTheSameTick)
{
    // 0.5 ticks per period until the tempo event in tick 9 makes it 5.
    const std::string tempoTrack = Tempo(4, 50000) + EndOfTrack(0);
    const std::string noteTrack = NoteOn(20, 60) + EndOfTrack(0);

    // The note track has gone 3.5 ticks by tick 8. From tick 9 it moves 5 at a time: 8.5, 13.5,
    // 18.5 and, in tick 12, 23.5, which passes 20.
    Start(Song(1, 250, {tempoTrack, noteTrack}));
    Fire(20);
    EXPECT_EQ(TicksOf(kNoteOn60), std::vector<int>{12}) << "a later track steps 5 ticks in tick 9";

    Afresh();
    // Now the note track moves first in tick 9 and reaches 4, then 9, 14, 19 and, in tick 13, 24.
    // The 20 periods end before a restarted song could sound its note again.
    Start(Song(1, 250, {noteTrack, tempoTrack}));
    Fire(20);
    EXPECT_EQ(TicksOf(kNoteOn60), std::vector<int>{13}) << "an earlier track stepped 0.5 in tick 9";
}

TEST_F(SequencerTest, RestartsFromTheFileInTheTickTheLastTrackEndsWithTheTempoBack)
{
    // Track 0 ends in tick 21 after setting 5 ticks per period; track 1 then ends in
    // tick 31. Restarted, the note is 20 periods away again at 0.5 ticks per period.
    Start(Song(1, 250, {NoteOn(10, 60) + Tempo(0, 50000) + EndOfTrack(0), EndOfTrack(60)}));
    // Track 1 stands at 14.5 in tick 21, after its first step at the new tempo, and at 59.5 in
    // tick 30, just short of its end at 60.
    Fire(30);
    EXPECT_EQ(m_system.eventPeriods.size(), 1u);
    // The id that the recording system gave to the first timer event, which the restart has
    // cancelled.
    const UINT firstEvent = 1;

    Fire(1);
    EXPECT_EQ(m_system.eventPeriods.size(), 2u) << "restarted in tick 31";
    EXPECT_EQ(m_system.resets, std::vector<int>{31}) << "all notes off at the restart";
    EXPECT_EQ(m_system.kills, 1);
    EXPECT_EQ(m_system.periodsBegun, 2);
    EXPECT_EQ(m_system.periodsEnded, 1);

    // A late callback of the cancelled event changes nothing.
    for (int i = 0; i < 100; ++i)
        m_sequencer.Tick(firstEvent);
    Fire(30);
    // The restart happens in tick 31 and the note is due in the 21st period after it, so 52. Had
    // the tempo stayed at 5 ticks per period, it would have come much earlier.
    EXPECT_EQ(TicksOf(kNoteOn60), (std::vector<int>{21, 52}));
}

TEST_F(SequencerTest, PlaysTheNewFileAtTheRestart)
{
    Start(Song(0, 96, {NoteOn(0, 60) + EndOfTrack(1)}));
    // Replaced while the old song is playing: the old note must still sound first, since the file
    // is read again only at the restart.
    m_folder.WriteFile("song.mid", Song(0, 96, {NoteOn(0, 62) + EndOfTrack(1)}));
    Fire(200);
    EXPECT_EQ(m_system.Messages().front(), kNoteOn60);
    EXPECT_EQ(m_system.Messages().back(), kNoteOn62);
}

TEST_F(SequencerTest, SendsAnEventBeforeAnyStatusWithStatusZero)
{
    // The track starts with data bytes, so running status has its starting value of zero, and the
    // message goes out with an empty low byte.
    Start(Song(0, 96, {Bytes({0x00, 0x40, 0x64}) + EndOfTrack(10)}));
    Fire(1);
    EXPECT_EQ(m_system.Messages(), std::vector<DWORD>{0x40 << 8 | 0x64 << 16});
}

TEST_F(SequencerTest, SendsEveryChannelMessageUnchangedWithRunningStatus)
{
    Start(Song(0, 96,
               {Bytes({0x00, 0x9F, 0x3C, 0x7F, 0x00, 0x3E, 0x00, 0x00, 0xC5, 0x10, 0x00, 0xD2, 0x33, 0x00, 0x34,
                       0x00, 0xE1, 0x00, 0x40, 0x00, 0xB3, 0x07, 0x64}) +
                EndOfTrack(10)}));
    Fire(1);
    // Messages with one data byte leave the third byte zero, as in 0x10C5. The second note has no
    // status byte of its own and takes 0x9F; its velocity of 0 is passed on and not turned into a
    // note-off.
    EXPECT_EQ(m_system.Messages(), (std::vector<DWORD>{0x7F3C9F, 0x003E9F, 0x10C5, 0x33D2, 0x34D2, 0x4000E1,
                                                       0x6407B3}));
}

TEST_F(SequencerTest, ADivisionOfZeroSoundsTheFirstEventsAndNeverAdvances)
{
    // A period moves the song by 0 ticks, so the note due at once sounds and the one a single tick
    // later is out of reach.
    Start(Song(0, 0, {NoteOn(0, 60) + NoteOff(1, 60) + EndOfTrack(0)}));
    Fire(1000);
    EXPECT_EQ(m_system.Messages(), std::vector<DWORD>{kNoteOn60});
    EXPECT_EQ(m_system.eventPeriods.size(), 1u);
}

TEST_F(SequencerTest, StepsOverATempoEventOfAnotherLengthThanThree)
{
    for (const std::string &tempo : {Bytes({0xFF, 0x51, 0x00}), Bytes({0xFF, 0x51, 0x01, 0x07}),
                                     Bytes({0xFF, 0x51, 0x02, 0x07, 0xA1}),
                                     Bytes({0xFF, 0x51, 0x04, 0x00, 0x10, 0x00, 0x00})}) {
        Afresh();
        // The data must be skipped by its stated length; otherwise its bytes would be taken for
        // the next delta-time and the note would be lost or moved. The 25 periods stop short of
        // the second round's note.
        Start(Song(0, 250, {Bytes({0x00}) + tempo + NoteOn(10, 60) + EndOfTrack(0)}));
        Fire(25);
        EXPECT_EQ(m_system.sent.size(), 1u);
        EXPECT_EQ(TicksOf(kNoteOn60), std::vector<int>{21}) << "tempo unchanged";
    }
}

TEST_F(SequencerTest, KeepsTheTempoWhenATempoEventStatesZero)
{
    // Ticks per period are found by dividing by the tempo, so a zero taken over would make
    // everything due at once, the end included.
    Start(Song(0, 250, {Tempo(0, 0) + NoteOn(10, 60) + EndOfTrack(100)}));
    Fire(25);
    EXPECT_EQ(TicksOf(kNoteOn60), std::vector<int>{21}) << "500000 kept, not every event at once";
    EXPECT_EQ(m_system.eventPeriods.size(), 1u) << "no restart";
}

TEST_F(SequencerTest, ASongThatNeverWaitsPlaysOnceAndStops)
{
    // One song without tracks and one whose tracks all end on tick 0. Restarting either would
    // start a new timer event in period after period.
    for (const std::string &song : {Song(1, 96, {}), Song(1, 96, {NoteOn(0, 60) + EndOfTrack(0), EndOfTrack(0)})}) {
        Afresh();
        Start(song);
        Fire(10);
        // Ten periods are asked for, but the clock stands still once no timer is live, so it stays
        // at 1.
        EXPECT_EQ(m_system.Ticks(), 1);
        EXPECT_EQ(m_system.eventPeriods.size(), 1u);
        EXPECT_EQ(m_system.periodsEnded, m_system.periodsBegun);
        EXPECT_EQ(m_system.resets, std::vector<int>{1});
    }
    // Afresh has dropped the first song's recording, so this is the note of the second song,
    // sounded a single time.
    EXPECT_EQ(m_system.Messages(), std::vector<DWORD>{kNoteOn60});
}

TEST_F(SequencerTest, AFileThatCannotBeLoadedLeavesTheSongPlaying)
{
    Start(Song(0, 250, {NoteOn(10, 60) + EndOfTrack(100)}));
    Fire(5);
    m_sequencer.Play("missing.mid");
    // Four bytes are less than a file header, so this load fails after the file has been found,
    // unlike the missing one.
    m_folder.WriteFile("broken.mid", "MThd");
    m_sequencer.Play("broken.mid");
    Fire(30);
    EXPECT_EQ(m_system.kills, 0);
    // A song started anew after the 5 periods would have sounded in tick 26.
    EXPECT_EQ(TicksOf(kNoteOn60), std::vector<int>{21});
}

TEST_F(SequencerTest, StopSilencesAndPlayStartsAgainFromTheBeginning)
{
    Start(Song(0, 250, {NoteOn(10, 60) + EndOfTrack(100)}));
    Fire(5);
    m_sequencer.Stop();
    EXPECT_FALSE(m_system.TimerLive());
    EXPECT_EQ(m_system.resets, std::vector<int>{5});
    EXPECT_EQ(m_system.periodsEnded, 1);

    m_sequencer.Stop();
    EXPECT_EQ(m_system.kills, 1) << "stopping while stopped does nothing";
    EXPECT_EQ(m_system.resets.size(), 1u);

    m_sequencer.Play(); // the last path
    Fire(21);
    // The clock does not go back: 5 periods before the stop, and the note in the 21st after it.
    EXPECT_EQ(TicksOf(kNoteOn60), std::vector<int>{26});
}

TEST_F(SequencerTest, CloseReleasesEverythingOnceAndOpenStartsAfresh)
{
    Start(Song(0, 96, {NoteOn(0, 60) + EndOfTrack(100)}));
    Fire(2);
    m_sequencer.Close();
    // The second call must find nothing left to release, which the counts of 1 below confirm.
    m_sequencer.Close();
    EXPECT_EQ(m_system.closes, 1);
    EXPECT_EQ(m_system.kills, 1);
    EXPECT_EQ(m_system.periodsEnded, 1);
    EXPECT_FALSE(m_system.Fire());

    m_sequencer.Open(nullptr);
    EXPECT_EQ(m_system.opened.size(), 2u);
    // The path of the last song outlives the closing, so none has to be given.
    m_sequencer.Play();
    Fire(1);
    EXPECT_EQ(m_system.Messages().back(), kNoteOn60);
}

TEST_F(SequencerTest, OpeningResetsTheOutputAndSelectsProgramZeroOnEveryChannel)
{
    m_sequencer.Open(nullptr);
    std::vector<DWORD> programs;
    for (DWORD channel = 0; channel < 16; ++channel)
        programs.push_back(0xC0 + channel);
    EXPECT_EQ(m_system.Messages(), programs);
    EXPECT_EQ(m_system.resets, std::vector<int>{0});
    EXPECT_EQ(m_system.sleeps, 16);

    m_sequencer.Open(nullptr);
    EXPECT_EQ(m_system.opened.size(), 1u) << "an open output stays";
}

TEST_F(SequencerTest, WithoutAnOutputTheSongStillRuns)
{
    m_system.openFails = true;
    Start(Song(0, 96, {NoteOn(0, 60) + EndOfTrack(1)}));
    // -2 marks an output that could not be opened, apart from -1, which the device tests expect
    // when no port is suitable.
    EXPECT_EQ(m_sequencer.DeviceId(), -2);
    Fire(10);
    EXPECT_TRUE(m_system.sent.empty());
    // Messages sent without an open output are counted here instead of being recorded in sent.
    EXPECT_GT(m_system.strayMessages, 0);
    // One tick at 0.192 ticks per period takes 6 periods, so the song ends in tick 7 and restarts
    // within the ten.
    EXPECT_GT(m_system.eventPeriods.size(), 1u);
}

TEST_F(SequencerTest, FallsBackToOneMillisecondWithoutTimerCapabilities)
{
    m_system.timerCapsFail = true;
    Start(Song(0, 96, {EndOfTrack(1)}));
    EXPECT_EQ(m_system.eventPeriods, std::vector<UINT>{1});
}

struct DeviceCase {
    std::vector<RecordingSystem::Device> devices;
    LONG chosen;
};

class DeviceChoiceTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceChoiceTest, PassesOverPortsNamed401)
{
    RecordingSystem system;
    system.devices = GetParam().devices;
    MIDI_SEQUENCER sequencer(system);
    sequencer.Open(nullptr);
    EXPECT_EQ(sequencer.DeviceId(), GetParam().chosen);
    // The choice of -1 becomes the largest UINT, which is the value of MIDI_MAPPER, so the system
    // picks the output.
    EXPECT_EQ(system.opened, std::vector<UINT>{static_cast<UINT>(GetParam().chosen)});
}

// A name with 401 anywhere in it is passed over, as is a device marked false; the first one
// remaining wins, and -1 is the result when none does. "Port 4O1" has the letter O and is
// therefore accepted.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceChoiceTest,
    testing::Values(DeviceCase{{{"MPU-401"}, {"Synth"}}, 1}, DeviceCase{{{"MPU-401"}}, -1}, DeviceCase{{}, -1},
                    DeviceCase{{{"Synth", false}, {"Other"}}, 1}, DeviceCase{{{"Synth", false}}, -1},
                    DeviceCase{{{"Port 4O1"}, {"Synth"}}, 0}, DeviceCase{{{"401"}, {"SB 401"}, {"Wave"}}, 2}));

// Random tracks that the reader accepts, played at one tick per period, end exactly
// when their total ticks say and send exactly their channel messages: playing walks
// the same events, within the same bounds, as the load-time check.
struct Expected {
    int tick;
    int track;
    // Position among the channel messages of its own track, which keeps messages of the same tick
    // in file order.
    int order;
    DWORD message;
    bool operator<(const Expected &other) const
    {
        // The order in which the sequencer sends: by tick, within a tick by track, and within a
        // track as stored.
        return std::tie(tick, track, order) < std::tie(other.tick, other.track, other.order);
    }
};

// Writes one random track and, beside it, the messages that playing it should send. Both the
// generator and the expected list are shared by the tracks of a song and held by reference, so
// they must outlive the maker. Times add up in m_time as deltas are drawn, which makes an object
// good for one track.
class RandomTrack {
public:
    RandomTrack(std::mt19937 &random, int trackIndex, std::vector<Expected> &expected)
        : m_random(random), m_track(trackIndex), m_expected(expected)
    {
    }

    std::string Make(int events)
    {
        for (int i = 0; i < events; ++i)
            Event();
        m_bytes += VarLen(Delta()) + Bytes({0xFF, 0x2F, 0x00});
        // Taken after the end event's delta has been drawn, since that delta counts towards the
        // length.
        m_totalTicks = m_time;
        // Whatever follows the end of the track is never read.
        m_bytes += std::string(Pick(4), '\xFF');
        return m_bytes;
    }
    int TotalTicks() const { return m_totalTicks; }

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    std::uint32_t Delta()
    {
        const int kind = Pick(10);
        // Four in ten deltas are zero, to crowd events into one tick. One in ten goes up to 299,
        // and from 128 on that takes two bytes.
        const std::uint32_t delta = kind < 4 ? 0 : kind < 9 ? static_cast<std::uint32_t>(Pick(20)) : Pick(300);
        m_time += static_cast<int>(delta);
        return delta;
    }

    std::string Filler(int length)
    {
        std::string bytes;
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(Pick(256));
        return bytes;
    }

    void Channel(int status)
    {
        const int data1 = Pick(128);
        const bool oneByte = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
        const int data2 = oneByte ? 0 : Pick(128);
        // A repeated status is left out about half the time, which exercises running status. The
        // first message writes its status in any case, because m_status starts at -1.
        if (status != m_status || Pick(2) == 0)
            m_bytes += static_cast<char>(status);
        m_status = status;
        m_bytes += static_cast<char>(data1);
        if (!oneByte)
            m_bytes += static_cast<char>(data2);
        // At one tick per period, an event at time 0 is due in tick 1, hence the 1 added.
        m_expected.push_back({m_time + 1, m_track, m_order++,
                              static_cast<DWORD>(status | data1 << 8 | data2 << 16)});
    }

    void Event()
    {
        m_bytes += VarLen(Delta());
        // Neither 0x2F, which would end the track early, nor 0x51, which is handled apart, may
        // stand in this list.
        const int metaTypes[] = {0x00, 0x01, 0x03, 0x06, 0x07, 0x20, 0x54, 0x58, 0x7F};
        switch (Pick(6)) {
        case 0: { // a meta event, the tempo included with any length but a tempo's 3
            const bool tempo = Pick(3) == 0;
            int length = tempo ? (Pick(2) ? 3 : Pick(6)) : Pick(5) == 0 ? Pick(300) : Pick(10);
            m_bytes += Bytes({0xFF, tempo ? 0x51 : metaTypes[Pick(9)]}) + VarLen(static_cast<std::uint32_t>(length));
            // A tempo of length 3 must say 500000, that is 07 A1 20. Random bytes would change the
            // speed and make the expected ticks wrong; with another length the event is stepped
            // over, so there any bytes do.
            m_bytes += tempo && length == 3 ? Bytes({0x07, 0xA1, 0x20}) : Filler(length);
            break;
        }
        case 1: { // system exclusive; running status survives it
            const int length = Pick(150);
            m_bytes += Bytes({Pick(2) ? 0xF0 : 0xF7}) + VarLen(static_cast<std::uint32_t>(length)) + Filler(length);
            break;
        }
        default: {
            const int kinds[] = {0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0};
            // Four of the six draws end here, so about two thirds of the events are channel
            // messages.
            Channel(kinds[Pick(7)] | Pick(16));
            break;
        }
        }
    }

    std::mt19937 &m_random;
    int m_track;
    std::vector<Expected> &m_expected;
    std::string m_bytes;
    int m_time = 0;
    int m_order = 0;
    int m_status = -1;
    int m_totalTicks = 0;
};

TEST_F(SequencerTest, PlaysAcceptedTracksEventByEventToTheirEnd)
{
    // The fixed seed makes a failing song number come back when the same build runs again.
    std::mt19937 random(20240601);
    for (int song = 0; song < 150; ++song) {
        std::vector<Expected> expected;
        std::vector<std::string> tracks;
        int longest = 0;
        const int trackCount = 1 + song % 3;
        for (int track = 0; track < trackCount; ++track) {
            RandomTrack maker(random, track, expected);
            // From 5 to 44 events a track. Even three full tracks on one tick stay below the 256
            // events that a single period plays, so nothing is put off to a later tick.
            tracks.push_back(maker.Make(5 + song % 40));
            longest = std::max(longest, maker.TotalTicks());
        }
        std::sort(expected.begin(), expected.end());

        Afresh();
        // 500 ticks per quarter note at 500000 microseconds: one tick per period.
        Start(Song(trackCount == 1 ? 0 : 1, 500, tracks));
        ASSERT_EQ(m_system.eventPeriods.size(), 1u) << "song " << song << " loads";
        // The limit lets the song run one tick too far, so that a late end shows in the next
        // check. If all tracks last 0 ticks, the song stops without a restart; Fire then gives
        // false and ends the loop at tick 1, which is still longest + 1.
        while (m_system.eventPeriods.size() == 1 && m_system.Ticks() <= longest + 1 && m_system.Fire()) {
        }

        ASSERT_EQ(m_system.Ticks(), longest + 1) << "song " << song << " ends in its last tick";
        ASSERT_EQ(m_system.sent.size(), expected.size()) << "song " << song;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(m_system.sent[i].message, expected[i].message) << "song " << song << " message " << i;
            ASSERT_EQ(m_system.sent[i].tick, expected[i].tick) << "song " << song << " message " << i;
        }
    }
}

// 0.96 ticks per period (division 480 at 500000) is no exact binary fraction: stepped
// through a rest of 100000 ticks a float's rounding ended it 84 periods early.
TEST_F(SequencerTest, ALongRestEndsInThePeriodItFallsDue)
{
    Start(Song(0, 480, {NoteOn(0, 60) + NoteOn(100000, 62) + EndOfTrack(0)}));
    Fire(104200);
    // 100000 / 0.96 is 104166.67, so the rest takes 104167 full periods after the first tick.
    EXPECT_EQ(TicksOf(kNoteOn62), std::vector<int>{1 + 104167});
}

TEST_F(SequencerTest, TheTimerIsCalledOnlyInThePeriodsWithSomethingDue)
{
    // At 0.5 ticks per period: the first tick, the notes in ticks 21 and 41, the end in 2041.
    Start(Song(0, 250, {NoteOn(10, 60) + NoteOff(10, 60) + EndOfTrack(1000)}));
    Fire(2000);
    // Firing counts periods, while callbacks counts the calls into the sequencer: ticks 1, 21 and
    // 41 up to here.
    EXPECT_EQ(m_system.callbacks, 3);
    EXPECT_EQ(TicksOf(kNoteOn60), std::vector<int>{21});
    EXPECT_EQ(TicksOf(kNoteOff60), std::vector<int>{41});
    Fire(41);
    EXPECT_EQ(m_system.callbacks, 4);
    EXPECT_EQ(m_system.eventPeriods.size(), 2u) << "restarted in tick 2041";

    m_sequencer.Stop();
    EXPECT_FALSE(m_system.TimerLive()) << "a sleeping timer stops at once";
}

TEST_F(SequencerTest, ThousandsOfEventsOnOneTickArePlayedOverTheFollowingPeriods)
{
    // 10000 notes on tick 0 of track 0, then one 50 ticks later; track 1 has one on tick 5,
    // which waits until the storm has played.
    std::string storm;
    for (int i = 0; i < 10000; ++i)
        storm += NoteOn(0, 60);
    // At 500 ticks per quarter note a period moves one tick. At 256 notes a period the storm needs
    // 40 periods, so it is over before the late note falls due in tick 51.
    Start(Song(1, 500, {storm + NoteOn(50, 62) + EndOfTrack(0), NoteOn(5, 64) + EndOfTrack(0)}));
    Fire(1);
    EXPECT_EQ(m_system.sent.size(), 256u) << "one period plays a bounded number of events";
    // Stops in tick 51, in which the song also ends; one more period would start the storm again
    // and raise the counts.
    Fire(50);
    EXPECT_EQ(TicksOf(kNoteOn60).size(), 10000u);
    EXPECT_EQ(TicksOf(kNoteOn62), std::vector<int>{51}) << "the rest of the track keeps its time";
    EXPECT_EQ(TicksOf(0x90 | 64 << 8 | 0x64 << 16).size(), 1u);
}

} // namespace
