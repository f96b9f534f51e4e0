// What the one audio device plays: the synthesizer while a MIDI output is open, with
// the current sound effect added on top. Every call may come from any thread; the
// device's own thread calls Render.
#pragma once

#include "mm/synthesizer.h"
#include "win32.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::mm {

// The device's format: 44 100 interleaved stereo frames of 32-bit floats per second.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

class AudioMixer {
public:
    // MIDI output: the synthesizer sounds while at least one output is open.
    void OpenMidi();
    void CloseMidi();
    void MidiMessage(BYTE status, BYTE data1, BYTE data2);
    void MidiNotesOff();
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

    // The audio device calls these.
    void SetDevicePlaying(bool playing);
    void Render(float *out, int frames);

private:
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
};

// The process's mixer, played by the one audio device. The first call opens the
// device (silently nothing when there is none) and starts loading the sound font.
AudioMixer &Mixer();

} // namespace platform::mm
