#include "music/midi_sequencer.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

constexpr LONG kDefaultTempo = 500000;
constexpr LONG kMapper = -1;
constexpr LONG kNoDevice = -2;
// Used when the timer cannot tell its minimum period: the smallest any system offers.
constexpr UINT kFallbackPeriod = 1;
// The most events one period plays. A file with far more on one tick plays them over
// the following periods, keeping its timeline, so that the timer thread never runs
// for long and Stop or Close get the lock within a period.
constexpr int kEventsPerPeriod = 256;
// The longest the timer sleeps: a song that never advances (a division of 0) is
// looked at once a minute.
constexpr UINT kLongestSleep = 60000;

// The player's variable-length quantity. Only tracks that CheckTrack accepted are
// played, so every quantity read here ends inside the track.
DWORD ReadVarLen(const BYTE *&cursor)
{
    DWORD value = 0;
    BYTE byte = 0;
    do {
        byte = *cursor++;
        value = value << 7 | (byte & 0x7F);
    } while (byte & 0x80);
    return value;
}

} // namespace

MIDI_SEQUENCER::MIDI_SEQUENCER(MIDI_SYSTEM &system) : m_system(system) {}

MIDI_SEQUENCER::~MIDI_SEQUENCER()
{
    Close();
}

void MIDI_SEQUENCER::Open(HWND ownerWindow)
{
    std::lock_guard lock(m_lock);
    if (m_output)
        return;
    m_ownerWindow = ownerWindow;
    ChooseDevice();
    m_output = OpenDevice(m_deviceId);
    if (!m_output)
        m_deviceId = kNoDevice;
}

void MIDI_SEQUENCER::Play(const char *path)
{
    std::lock_guard lock(m_lock);
    PlayLocked(path);
}

void MIDI_SEQUENCER::Stop()
{
    std::lock_guard lock(m_lock);
    StopLocked();
}

void MIDI_SEQUENCER::Close()
{
    std::lock_guard lock(m_lock);
    StopLocked();
    if (m_output) {
        m_system.MidiOutClose(m_output);
        m_output = nullptr;
    }
    FreeTracks(m_song);
}

UINT MIDI_SEQUENCER::TimerProc(UINT timerId, UINT periods, DWORD_PTR user)
{
    return reinterpret_cast<MIDI_SEQUENCER *>(user)->Tick(timerId, periods);
}

UINT MIDI_SEQUENCER::Tick(UINT timerId, UINT periods)
{
    std::unique_lock lock(m_lock, std::try_to_lock);
    // A callback of an event that was killed meanwhile finds another id or none.
    if (!lock.owns_lock() || !m_timerRunning || timerId == 0 || timerId != m_timerId)
        return 1;
    for (UINT period = 0; period < periods; ++period) {
        // At the end of the song the restart has started a timer of its own.
        if (!Step())
            return 1;
    }
    return PeriodsUntilDue();
}

// One timer period; false when it ended the song.
bool MIDI_SEQUENCER::Step()
{
    int liveTracks = 0;
    int budget = kEventsPerPeriod;
    for (int index = 0; index < m_song.trackCount; ++index) {
        MIDI_TRACK &track = m_song.tracks[index];
        if (track.ended)
            continue;
        ++liveTracks;
        if (!track.deltaPending) {
            track.remaining = ReadVarLen(track.cursor);
            track.deltaPending = TRUE;
        } else {
            track.remaining -= TicksPerPeriod();
        }
        while (track.remaining <= 0 && budget > 0) {
            --budget;
            if (DispatchEvent(track)) {
                --liveTracks;
                break;
            }
            track.remaining += ReadVarLen(track.cursor);
        }
    }
    if (liveTracks > 0)
        return true;
    EndOfSong();
    return false;
}

// Repeats Step's own arithmetic, so the answer is the very period Step will find due.
UINT MIDI_SEQUENCER::PeriodsUntilDue() const
{
    const double step = TicksPerPeriod();
    UINT soonest = kLongestSleep;
    for (int index = 0; index < m_song.trackCount; ++index) {
        const MIDI_TRACK &track = m_song.tracks[index];
        if (track.ended)
            continue;
        if (!track.deltaPending || track.remaining <= 0)
            return 1;
        double remaining = track.remaining;
        for (UINT periods = 1; periods < soonest; ++periods) {
            remaining -= step;
            if (remaining <= 0) {
                soonest = periods;
                break;
            }
        }
    }
    return soonest;
}

void MIDI_SEQUENCER::EndOfSong()
{
    // This is the running event's own callback: killing it does not wait for itself.
    m_system.TimeKillEvent(m_timerId);
    m_timerId = 0;
    // A song that ends without ever waiting would be reread every period; it plays once.
    const bool hasLength =
        std::any_of(m_song.tracks.get(), m_song.tracks.get() + m_song.trackCount,
                    [](const MIDI_TRACK &track) { return track.totalTicks > 0; });
    if (hasLength)
        PlayLocked(nullptr);
    else
        StopLocked();
}

void MIDI_SEQUENCER::PlayLocked(const char *path)
{
    MIDI_SONG scratch{};
    if (LoadMidiFile(path ? path : m_lastPath.c_str(), scratch) != nullptr)
        return;
    if (path)
        m_lastPath = path;
    StopLocked();
    m_song = std::move(scratch);

    TIMECAPS caps{};
    m_timerPeriod = m_system.TimeGetDevCaps(caps) == MMSYSERR_NOERROR ? caps.wPeriodMin : kFallbackPeriod;
    Rewind();
    m_system.TimeBeginPeriod(m_timerPeriod);
    m_timerRunning = TRUE;
    m_timerId = m_system.TimeSetEvent(m_timerPeriod, &TimerProc, reinterpret_cast<DWORD_PTR>(this));
}

void MIDI_SEQUENCER::StopLocked()
{
    if (!m_timerRunning)
        return;
    // After the end of the song the event is already gone.
    if (m_timerId != 0) {
        m_system.TimeKillEvent(m_timerId);
        m_timerId = 0;
    }
    m_system.TimeEndPeriod(m_timerPeriod);
    m_system.MidiOutReset(m_output);
    m_system.Sleep(10);
    m_timerRunning = FALSE;
}

void MIDI_SEQUENCER::ChooseDevice()
{
    const UINT count = m_system.MidiOutGetNumDevs();
    for (UINT device = 0; device < count; ++device) {
        MIDIOUTCAPSA caps{};
        if (m_system.MidiOutGetDevCaps(device, caps) != MMSYSERR_NOERROR)
            continue;
        const auto nameEnd = std::find(std::begin(caps.szPname), std::end(caps.szPname), '\0');
        const std::string_view name(caps.szPname, static_cast<std::size_t>(nameEnd - caps.szPname));
        // Ports named with "401" are passed over for the first other device.
        if (name.find("401") == std::string_view::npos) {
            m_deviceId = static_cast<LONG>(device);
            return;
        }
    }
    m_deviceId = kMapper;
}

HMIDIOUT MIDI_SEQUENCER::OpenDevice(LONG deviceId)
{
    HMIDIOUT output = nullptr;
    if (m_system.MidiOutOpen(output, static_cast<UINT>(deviceId)) != MMSYSERR_NOERROR)
        return nullptr;
    m_system.MidiOutReset(output);
    for (DWORD channel = 0; channel < 16; ++channel) {
        m_system.MidiOutShortMsg(output, 0xC0 + channel);
        m_system.Sleep(10);
    }
    return output;
}

void MIDI_SEQUENCER::Rewind()
{
    m_song.tempo = kDefaultTempo;
    for (int index = 0; index < m_song.trackCount; ++index) {
        MIDI_TRACK &track = m_song.tracks[index];
        track.cursor = track.data.get();
        track.deltaPending = FALSE;
        track.ended = FALSE;
        track.remaining = 0;
    }
}

double MIDI_SEQUENCER::TicksPerPeriod() const
{
    return static_cast<double>(m_timerPeriod) * 1000.0 * m_song.division / m_song.tempo;
}

BOOL MIDI_SEQUENCER::DispatchEvent(MIDI_TRACK &track)
{
    const BYTE first = *track.cursor++;
    if (first == 0xFF) {
        const BYTE type = *track.cursor++;
        if (type == 0x2F) {
            track.ended = TRUE;
            return track.ended;
        }
        const DWORD length = ReadVarLen(track.cursor);
        // A tempo is three bytes. One stated with another length is stepped over like
        // any meta event, so that playing keeps to the bounds the load checked. A tempo
        // of zero would make one period cover endless ticks: the tempo stays as it was.
        if (type == 0x51 && length == 3) {
            const LONG tempo = track.cursor[0] << 16 | track.cursor[1] << 8 | track.cursor[2];
            if (tempo != 0)
                m_song.tempo = tempo;
        }
        track.cursor += length;
        return track.ended;
    }
    if (first >= 0xF0) {
        track.cursor += ReadVarLen(track.cursor);
        return track.ended;
    }

    BYTE data1 = first;
    if (first >= 0x80) {
        track.runningStatus = first;
        data1 = *track.cursor++;
    }
    BYTE data2 = 0;
    const BYTE kind = track.runningStatus & 0xF0;
    if (kind != 0xC0 && kind != 0xD0)
        data2 = *track.cursor++;
    m_system.MidiOutShortMsg(m_output, track.runningStatus | static_cast<DWORD>(data1) << 8 |
                                           static_cast<DWORD>(data2) << 16);
    return track.ended;
}
