// What the one audio device plays: the synthesizer while a MIDI output is open, with
// the current sound effect added on top. Every call may come from any thread; the
// device's own thread calls Render. While the device plays, each MIDI message is
// stamped with the time it was sent and sounds a fixed latency later at its own
// sample, not at the start of the next device block.
#pragma once

#include "mm/synthesizer.h"
#include "win32.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace platform::mm {

// The device's format: 44 100 interleaved stereo frames of 32-bit floats per second.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
// The frames the device asks for at a time.
constexpr int kDeviceFrames = 1024;

class AudioMixer {
public:
    using Clock = std::chrono::steady_clock;
    // From a message's sending to its sounding: two device blocks, so that a message
    // sent just before the device asks for a block still finds its place in the next.
    static constexpr Clock::duration kMidiLatency =
        std::chrono::microseconds(2 * kDeviceFrames * 1'000'000LL / kOutputRate);

    // MIDI output: the synthesizer sounds while at least one output is open.
    void OpenMidi();
    void CloseMidi();
    void MidiMessage(BYTE status, BYTE data1, BYTE data2, Clock::time_point sent = Clock::now());
    void MidiNotesOff(Clock::time_point sent = Clock::now());
    // The sound font loader hands over its result, a synthesizer or nothing.
    void AdoptSynthesizer(Synthesizer::Loaded loaded);
    bool SynthesizerReady();
    // Returns once the loader has handed over its result, or after timeout.
    void WaitSynthesizerLoaded(std::chrono::milliseconds timeout);

    // Sound effects: samples in the device's format. A new effect cuts off the old one.
    // PlayEffect returns a number that WaitEffect waits for.
    std::uint64_t PlayEffect(std::vector<float> samples);
    void StopEffect();
    bool EffectPlaying();
    // Returns when effect number has ended or was cut off, at once when no device plays.
    void WaitEffect(std::uint64_t number);

    // The audio device calls these; now is when the device asks for the frames.
    void SetDevicePlaying(bool playing);
    void Render(float *out, int frames, Clock::time_point now = Clock::now());
    // The synthesizer renders nothing while no voice sounds and its reverb has died away.
    bool SynthesizerResting();

private:
    // A MIDI message waiting for its sample; status 0 stands for all notes off.
    struct Pending {
        Clock::time_point due;
        BYTE status, data1, data2;
    };
    void Apply(const Pending &message);
    void RenderMusic(float *out, int from, int to);
    Clock::time_point BlockStart(Clock::time_point now, Clock::duration length);

    std::mutex m_lock;
    std::condition_variable m_effectDone;
    std::condition_variable m_synthesizerLoaded;
    bool m_loadDone = false;
    Synthesizer m_synthesizer;
    int m_midiOutputs = 0;
    std::vector<float> m_effect;
    std::size_t m_effectPosition = 0;
    std::uint64_t m_effectNumber = 0;
    bool m_devicePlaying = false;
    std::deque<Pending> m_pending;
    // Where the last block began on the device's clock, and its length.
    Clock::time_point m_blockStart;
    Clock::duration m_blockLength{};
};

// The process's mixer, played by the one audio device. The first call opens the
// device (silently nothing when there is none) and starts loading the sound font.
AudioMixer &Mixer();

} // namespace platform::mm
