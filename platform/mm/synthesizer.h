// The software synthesizer behind MIDI output device 0: FluidSynth with a General MIDI
// sound font. It keeps the state of the sixteen channels itself, so that messages sent
// before the sound font has loaded still count once it has. Not thread-safe: the mixer
// that owns it serialises every call.
#pragma once

#include "win32.h"

#include <fluidsynth.h>

#include <array>
#include <cstdint>

namespace platform::mm {

class Synthesizer {
public:
    Synthesizer() = default;
    ~Synthesizer();
    Synthesizer(const Synthesizer &) = delete;
    Synthesizer &operator=(const Synthesizer &) = delete;

    // A FluidSynth instance with its sound font, made at rate frames per second off the
    // user-interface thread; null when no sound font can be found or loaded.
    struct Loaded {
        fluid_settings_t *settings = nullptr;
        fluid_synth_t *synth = nullptr;
    };
    static Loaded Load(int rate);
    // Takes over a loaded instance and brings it to the channel state kept so far.
    void Adopt(Loaded loaded);
    bool Ready() const { return m_loaded.synth != nullptr; }

    // One channel message: status 0x80..0xEF and its data bytes.
    void Message(BYTE status, BYTE data1, BYTE data2);
    // Silences every note on every channel at once, sustained ones included.
    void NotesOff();
    // Back to the power-on state: programs, controllers, voices and effect tails.
    void Reset();
    // Writes frames interleaved stereo frames; false (nothing written) before the
    // sound font has loaded.
    bool Render(float *out, int frames);
    // Once no voice has sounded and the output stayed below hearing for a while, Render
    // writes silence without asking FluidSynth, until the next channel message.
    bool Resting() const { return m_resting; }

private:
    struct Channel {
        BYTE program = 0;
        // -1 for a controller never set, which the synthesizer keeps at its default.
        std::array<std::int16_t, 128> controllers;
        int pitchBend = 0x2000;
        BYTE pressure = 0;
        Channel() { controllers.fill(-1); }
    };
    void Apply(int channel);

    Loaded m_loaded;
    std::array<Channel, 16> m_channels{};
    bool m_resting = false;
    int m_silentFrames = 0;
};

} // namespace platform::mm
