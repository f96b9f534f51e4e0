// The real audio path: the synthesizer and the sound effects through one SDL audio
// device, recorded by SDL's disk driver; and the mixer on its own.
#include "mm/audio_mixer.h"
#include "res/resource_table.h"
#include "win32.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::mm::AudioMixer;
using platform::mm::kOutputChannels;

// One float for each channel. Frames() and Samples() turn file bytes into frames with it, so they
// rely on the recording being interleaved floats.
constexpr std::size_t kFrameBytes = sizeof(float) * kOutputChannels;
// What the device may have rendered before a change but written only after it.
constexpr std::size_t kInFlightFrames = 4096;

// Builds a WAV file in memory: a 44-byte header, then `samples` bytes that all hold `value`.
// Eight-bit PCM is unsigned with silence at 128, so 0xC0 (192) stands for (192 - 128) / 128 =
// +0.5.
std::vector<BYTE> Wave8(std::size_t samples, BYTE value)
{
    // RIFF stores its numbers low byte first, so the bytes are taken by shifting, whatever the
    // byte order of the host.
    const auto little32 = [](std::uint32_t v) {
        return std::vector<BYTE>{BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    };
    std::vector<BYTE> image = {'R', 'I', 'F', 'F'};
    const auto append = [&](const std::vector<BYTE> &bytes) { image.insert(image.end(), bytes.begin(), bytes.end()); };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36. With 2205 samples it is 2241.
    append(little32(static_cast<std::uint32_t>(36 + samples)));
    append({'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    append(little32(16));
    append({1, 0, 1, 0}); // PCM, mono
    append(little32(22050));
    // The byte rate equals the sample rate because a mono 8-bit frame is one byte.
    append(little32(22050));
    append({1, 0, 8, 0}); // one byte per frame, 8 bits
    append({'d', 'a', 't', 'a'});
    append(little32(static_cast<std::uint32_t>(samples)));
    image.insert(image.end(), samples, value);
    return image;
}

// SDL's disk driver writes what the device plays into a file, in real time.
class DiskAudio : public testing::Test {
protected:
    // Both variables must be set before Mixer() is called, because SDL looks them up when it opens
    // the device.
    void SetUp() override
    {
        m_file = (m_folder.Path() / "audio.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
        // The device opens with the mixer and records from then on.
        platform::mm::Mixer();
    }

    std::size_t Frames() const
    {
        std::error_code ignored;
        // The division drops a frame that is only partly on disk.
        return static_cast<std::size_t>(std::filesystem::file_size(m_file, ignored)) / kFrameBytes;
    }

    void WaitForFrames(std::size_t frames) const
    {
        // The recording grows in real time, so a wait for 3 * kInFlightFrames = 12288 frames takes
        // about 0.28 s at 44 100 Hz. The 10 s limit keeps a device that stopped from hanging the
        // test.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (Frames() < frames && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
        ASSERT_GE(Frames(), frames) << "the disk driver stalled";
    }

    // The samples of frames [from, to).
    std::vector<float> Samples(std::size_t from, std::size_t to) const
    {
        // The buffer starts as zeros and a short read leaves its rest so, which would pass for
        // silence. Callers therefore take `to` from Frames(), so that the range is already on
        // disk.
        std::vector<float> samples((to - from) * kOutputChannels);
        std::ifstream in(m_file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from * kFrameBytes));
        in.read(reinterpret_cast<char *>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
        return samples;
    }

    // The largest absolute value over both channels, so a negative swing counts as much as a
    // positive one. An empty range gives 0.
    float Peak(std::size_t from, std::size_t to) const
    {
        float peak = 0;
        for (float sample : Samples(from, to))
            peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    TempFolder m_folder;
    std::string m_file;
};

// Tests that need an audible note skip themselves when neither file is there, instead of failing
// on a machine without a sound font.
bool SoundFontInstalled()
{
    return std::filesystem::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2") ||
           std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

TEST_F(DiskAudio, APlayedNoteSoundsAndClosingTheOutputSilencesIt)
{
    if (!SoundFontInstalled())
        GTEST_SKIP() << "no General MIDI sound font installed";
    HMIDIOUT output = nullptr;
    ASSERT_EQ(midiOutOpen(&output, 0, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    // midiOutOpen may return before the synthesizer is ready, so the test polls for it before it
    // sends the note.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!platform::mm::Mixer().SynthesizerReady() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(platform::mm::Mixer().SynthesizerReady());

    const std::size_t before = Frames();
    // A short message keeps its status in the low byte: 0x90 is note on for channel 0, 0x3C is key
    // 60 (middle C) and 0x7F the full velocity 127.
    midiOutShortMsg(output, 0x7F3C90);
    WaitForFrames(before + 3 * kInFlightFrames);
    EXPECT_GT(Peak(before, Frames()), 0.01f);

    midiOutReset(output);
    midiOutClose(output);
    // Counted after the close. Up to kInFlightFrames more may still carry the note, so the check
    // starts that far on and has at least 2 * 4096 frames left that must be exactly zero.
    const std::size_t closed = Frames();
    WaitForFrames(closed + 3 * kInFlightFrames);
    EXPECT_EQ(Peak(closed + kInFlightFrames, Frames()), 0.0f);
}

TEST_F(DiskAudio, AWaveResourcePlaysAllItsSamplesAtTheDeviceRate)
{
    // 0.1 s of +0.5 at 22 050 Hz becomes 4 410 frames at 44 100 Hz.
    platform::res::ResourceTable::Executable().Add(platform::res::ResourceKey::Name("WAVE"),
                                                   platform::res::ResourceKey::Name("PeelWAVE"), Wave8(2205, 0xC0));
    // With SND_NODEFAULT no default sound steps in for an unknown name, so the call has to report
    // the failure.
    EXPECT_FALSE(PlaySoundA("NoSuchWAVE", nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));

    WaitForFrames(kInFlightFrames);
    const std::size_t before = Frames();
    ASSERT_TRUE(PlaySoundA("PeelWAVE", nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
    // Room for the delay before the sound starts, for its 4410 frames and for the 4096 frames at
    // the end that must be silent again: 16698 frames in all.
    WaitForFrames(before + 3 * kInFlightFrames + 4410);

    const std::vector<float> samples = Samples(before, Frames());
    std::size_t loudFrames = 0;
    for (std::size_t frame = 0; frame < samples.size() / 2; ++frame) {
        // The limit is half the sound's level of 0.5, which places the edges in the middle of any
        // ramp left by the rate conversion. Asking it of both channels shows that the mono sound
        // reaches left and right.
        if (samples[2 * frame] > 0.25f && samples[2 * frame + 1] > 0.25f)
            ++loudFrames;
    }
    // The few frames of tolerance are for those edges. A sound played without rate conversion
    // would give about 2205 loud frames and fail.
    EXPECT_NEAR(static_cast<double>(loudFrames), 4410.0, 8.0);
    EXPECT_EQ(Peak(Frames() - kInFlightFrames, Frames()), 0.0f) << "silent once played";
}

TEST_F(DiskAudio, ANullSoundStopsTheOnePlaying)
{
    // Five seconds outlast the whole test, which waits for about 5 * 4096 frames or half a second,
    // so silence at the end can only come from the stop. The vector also has to live while the
    // sound plays, since SND_ASYNC returns before the samples are used up.
    const std::vector<BYTE> long_ = Wave8(22050 * 5, 0xC0);
    WaitForFrames(kInFlightFrames);
    ASSERT_TRUE(PlaySoundA(reinterpret_cast<LPCSTR>(long_.data()), nullptr, SND_MEMORY | SND_ASYNC));
    const std::size_t started = Frames();
    WaitForFrames(started + 2 * kInFlightFrames);
    EXPECT_GT(Peak(started, Frames()), 0.4f);

    // A null name starts nothing and ends the sound in progress. The call still returns TRUE.
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    const std::size_t stopped = Frames();
    WaitForFrames(stopped + 3 * kInFlightFrames);
    EXPECT_EQ(Peak(stopped + kInFlightFrames, Frames()), 0.0f);
}

// A plain TEST and not a DiskAudio one, because that fixture would select a driver that works. The
// calls must report success without a device, so that a program needs no special case for a silent
// machine.
TEST(NoAudioDevice, EverythingWorksSilently)
{
    // SDL knows no driver of this name, so no device can be opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    HMIDIOUT output = nullptr;
    ASSERT_EQ(midiOutOpen(&output, 0, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_EQ(midiOutShortMsg(output, 0x7F3C90), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    const std::vector<BYTE> sound = Wave8(22050, 0xC0);
    // Played synchronously, it returns at once: nothing plays it.
    EXPECT_TRUE(PlaySoundA(reinterpret_cast<LPCSTR>(sound.data()), nullptr, SND_MEMORY | SND_SYNC));
    EXPECT_EQ(midiOutClose(output), static_cast<MMRESULT>(MMSYSERR_NOERROR));
}

// Effects are interleaved stereo, so 2 * 1000 floats are 1000 frames. The values 0.5 and -0.25 are
// exact in a float, which allows comparison without a tolerance.
TEST(AudioMixer, ANewEffectCutsOffTheOldOne)
{
    AudioMixer mixer;
    std::vector<float> out(2 * 100);
    mixer.PlayEffect(std::vector<float>(2 * 1000, 0.5f));
    mixer.Render(out.data(), 100);
    EXPECT_EQ(out.front(), 0.5f);

    // The first effect still has 900 frames left here. The new one has 150: 100 fill the next
    // block and 50 begin the one after it, so frame 49 is its last and frame 50 is silent.
    mixer.PlayEffect(std::vector<float>(2 * 150, -0.25f));
    mixer.Render(out.data(), 100);
    // `out` still held 0.5 from the block before, so this also shows that Render overwrites the
    // buffer instead of adding to it.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == -0.25f; }));
    mixer.Render(out.data(), 100);
    EXPECT_EQ(out[2 * 49], -0.25f);
    EXPECT_EQ(out[2 * 50], 0.0f) << "the cut effect does not come back";
    EXPECT_FALSE(mixer.EffectPlaying());
}

// The loudest sample of `blocks` blocks of `frames` frames the mixer renders next.
float RenderedPeak(AudioMixer &mixer, int blocks, int frames = platform::mm::kDeviceFrames)
{
    // Rendering moves the mixer on, so some tests call this only to let time pass and ignore the
    // result.
    std::vector<float> out(static_cast<std::size_t>(2 * frames));
    float peak = 0;
    for (int block = 0; block < blocks; ++block) {
        mixer.Render(out.data(), frames);
        for (float sample : out)
            peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

TEST(AudioMixer, KeepsChannelStateSentBeforeTheSoundFontLoaded)
{
    if (!SoundFontInstalled())
        GTEST_SKIP() << "no General MIDI sound font installed";
    // Channel 0's volume is turned down before the sound font arrives, channel 1's is not.
    AudioMixer quiet, loud;
    quiet.OpenMidi();
    loud.OpenMidi();
    // Control change on channel 0: controller 7 is the channel volume, here set to 0 while there
    // is no synthesizer to take it.
    quiet.MidiMessage(0xB0, 7, 0);
    quiet.AdoptSynthesizer(platform::mm::Synthesizer::Load(platform::mm::kOutputRate));
    loud.AdoptSynthesizer(platform::mm::Synthesizer::Load(platform::mm::kOutputRate));
    quiet.MidiMessage(0x90, 60, 127);
    loud.MidiMessage(0x90, 60, 127);

    EXPECT_GT(RenderedPeak(loud, 1, 4096), 0.01f);
    EXPECT_LT(RenderedPeak(quiet, 1, 4096), 1e-4f);
}

// A loaded synthesizer in a mixer; played by a device, it delays messages to their frame.
void StartMusic(AudioMixer &mixer, bool devicePlaying)
{
    // The synthesizer is handed over directly, so tests that start this way need no wait for
    // SynthesizerReady().
    mixer.AdoptSynthesizer(platform::mm::Synthesizer::Load(platform::mm::kOutputRate));
    mixer.OpenMidi();
    mixer.SetDevicePlaying(devicePlaying);
}

// Offline, on a clock the test keeps: wood-block clicks sent at uneven times between the
// device's blocks each start within 2 ms of their sending plus the fixed latency, not at
// the start of the block after it.
TEST(AudioMixer, EachMessageSoundsAtItsOwnFrame)
{
    if (!SoundFontInstalled())
        GTEST_SKIP() << "no General MIDI sound font installed";
    AudioMixer mixer;
    StartMusic(mixer, true);
    using Clock = AudioMixer::Clock;
    // The clock's epoch serves as frame 0. The test passes every time in by hand, so its result
    // doesn't depend on the speed of the machine.
    const Clock::time_point start{};
    // Each time is worked out from the frame number and not added up block by block, so rounding
    // errors don't pile up.
    const auto frameTime = [&](double frame) {
        return start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(frame / platform::mm::kOutputRate));
    };
    std::vector<Clock::time_point> clicks;
    // Click k is sent at 100 ms + k * 253.7 ms, the last at 1875.9 ms. The odd 3.7 ms shift each
    // click's place within its block.
    for (int k = 0; k < 8; ++k)
        clicks.push_back(start + 100ms + k * 250ms + k * 3700us);

    constexpr int kBlock = platform::mm::kDeviceFrames;
    // 2.5 s in whole blocks, which leaves about 0.6 s after the last click for the latency and the
    // search window.
    const int blocks = 2500 * platform::mm::kOutputRate / 1000 / kBlock;
    std::vector<float> out(static_cast<std::size_t>(blocks) * kBlock * kOutputChannels);
    std::size_t sent = 0;
    for (int block = 0; block < blocks; ++block) {
        const Clock::time_point now = frameTime(double(block) * kBlock);
        // As with a real device, a block is rendered after the messages sent before its time have
        // arrived. A click sent exactly at `now` goes with the next block.
        for (; sent < clicks.size() && clicks[sent] < now; ++sent) {
            // 0x99 is note on for the tenth channel, which General MIDI keeps for percussion, and
            // key 76 is the high wood block. 0x89 releases it 1 ms later.
            mixer.MidiMessage(0x99, 76, 127, clicks[sent]);
            mixer.MidiMessage(0x89, 76, 0, clicks[sent] + 1ms);
        }
        // Each block lands at its own place in `out`, so an index there is also a frame number on
        // the test's clock.
        mixer.Render(out.data() + static_cast<std::size_t>(block) * kBlock * kOutputChannels, kBlock, now);
    }

    const double rate = platform::mm::kOutputRate;
    for (const Clock::time_point click : clicks) {
        // Where the click belongs, in frames: at 44 100 Hz one sent at 100 ms is due at frame 4410
        // plus the latency.
        const double due = std::chrono::duration<double>(click + AudioMixer::kMidiLatency - start).count() * rate;
        // The window reaches 50 ms to each side, far less than the 253.7 ms between clicks, so
        // only one click starts in it.
        const auto from = static_cast<std::size_t>(due - 0.05 * rate);
        const auto to = static_cast<std::size_t>(due + 0.05 * rate);
        float peak = 0;
        for (std::size_t frame = from; frame < to; ++frame)
            peak = std::max(peak, std::fabs(out[2 * frame]));
        ASSERT_GT(peak, 0.01f) << "the click sounds";
        // The onset is the first frame to reach a tenth of the peak. The search needs no bound,
        // because it stops at the peak's own frame at the latest.
        std::size_t onset = from;
        while (std::fabs(out[2 * onset]) < 0.1f * peak)
            ++onset;
        EXPECT_NEAR(double(onset), due, 0.002 * rate) << "click sent at frame " << due;
    }
}

TEST(AudioMixer, TheSynthesizerRestsWhileSilentAndSoundsAgainAtTheNextNote)
{
    if (!SoundFontInstalled())
        GTEST_SKIP() << "no General MIDI sound font installed";
    AudioMixer mixer;
    StartMusic(mixer, false);
    RenderedPeak(mixer, 8);
    EXPECT_TRUE(mixer.SynthesizerResting()) << "an open output with nothing to play";

    // The message alone ends the rest, before any block is rendered.
    mixer.MidiMessage(0x90, 60, 127);
    EXPECT_FALSE(mixer.SynthesizerResting());
    EXPECT_GT(RenderedPeak(mixer, 20), 0.01f);
    mixer.MidiMessage(0x80, 60, 0);
    RenderedPeak(mixer, 10);
    EXPECT_FALSE(mixer.SynthesizerResting()) << "the release and the reverb tail still sound";
    // Ten blocks after the release are too few to come to rest, 200 more are enough for the tail
    // to die away. From then on the output is exactly zero.
    RenderedPeak(mixer, 200);
    EXPECT_TRUE(mixer.SynthesizerResting());
    EXPECT_EQ(RenderedPeak(mixer, 1), 0.0f);

    mixer.MidiMessage(0x90, 64, 127);
    EXPECT_GT(RenderedPeak(mixer, 3), 0.01f) << "woken by the next note";
}

TEST(AudioMixer, NothingOfTheMusicBeforeAClosedOutputSoundsAtTheNextOpen)
{
    if (!SoundFontInstalled())
        GTEST_SKIP() << "no General MIDI sound font installed";
    // Each pass has its own mixer. With a device playing, messages wait for their frame, so the
    // close must also deal with what is still waiting.
    for (const bool devicePlaying : {false, true}) {
        AudioMixer mixer;
        StartMusic(mixer, devicePlaying);
        mixer.MidiMessage(0x90, 60, 127);
        EXPECT_GT(RenderedPeak(mixer, 10), 0.01f);
        // The output is reset and closed, as the sequencer's Close does, then opened again.
        mixer.MidiNotesOff();
        // Nothing is rendered between closing and opening, so whatever is left of the note would
        // show up in the very next blocks.
        mixer.CloseMidi();
        mixer.OpenMidi();
        EXPECT_LT(RenderedPeak(mixer, 10), 1e-3f) << (devicePlaying ? "played by a device" : "no device");
    }
}

} // namespace
