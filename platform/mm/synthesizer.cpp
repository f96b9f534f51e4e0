#include "mm/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace platform::mm {
namespace {

// The General MIDI sound fonts Debian installs, the small one first: it plays the
// album's tune well and keeps the album's memory and start-up small.
const char *const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// Below this level (-100 dB) a dying reverb tail is inaudible.
constexpr float kSilence = 1e-5f;
// The silence, with no voice sounding, after which the synthesizer rests: long enough
// that a tail's zero crossing is not taken for its end.
constexpr int kFramesBeforeRest = 4096;

// FluidSynth renders in steps of this many frames.
constexpr int kStepFrames = 64;

void Delete(Synthesizer::Loaded loaded)
{
    if (loaded.synth)
        delete_fluid_synth(loaded.synth);
    if (loaded.settings)
        delete_fluid_settings(loaded.settings);
}

} // namespace

Synthesizer::~Synthesizer()
{
    Delete(m_loaded);
}

Synthesizer::Loaded Synthesizer::Load(int rate)
{
    // FluidSynth reports missing instruments and the like on stderr; the album says nothing.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, nullptr, nullptr);

    std::error_code ignored;
    const char *soundFont = nullptr;
    for (const char *candidate : kSoundFonts) {
        if (std::filesystem::is_regular_file(candidate, ignored)) {
            soundFont = candidate;
            break;
        }
    }
    if (!soundFont)
        return {};

    Loaded loaded;
    loaded.settings = new_fluid_settings();
    if (!loaded.settings)
        return {};
    fluid_settings_setnum(loaded.settings, "synth.sample-rate", rate);
    // The mixer serialises every call.
    fluid_settings_setint(loaded.settings, "synth.threadsafe-api", 0);
    // Only the instruments a channel selects are read into memory, when it selects them.
    // Reading the whole font at once also ran FluidSynth's OpenMP workers, which spin
    // for a while after their work: most of the album's start-up CPU.
    fluid_settings_setint(loaded.settings, "synth.dynamic-sample-loading", 1);
    loaded.synth = new_fluid_synth(loaded.settings);
    if (!loaded.synth || fluid_synth_sfload(loaded.synth, soundFont, 1) == FLUID_FAILED) {
        Delete(loaded);
        return {};
    }
    return loaded;
}

void Synthesizer::Adopt(Loaded loaded)
{
    if (!loaded.synth)
        return;
    Delete(m_loaded);
    m_loaded = loaded;
    m_resting = false;
    m_silentFrames = 0;
    for (int channel = 0; channel < 16; ++channel)
        Apply(channel);
}

void Synthesizer::Apply(int channel)
{
    const Channel &state = m_channels[channel];
    fluid_synth_t *synth = m_loaded.synth;
    // Bank selects are controllers, so they come before the program they choose from.
    for (int controller = 0; controller < 128; ++controller) {
        if (state.controllers[controller] >= 0)
            fluid_synth_cc(synth, channel, controller, state.controllers[controller]);
    }
    fluid_synth_program_change(synth, channel, state.program);
    fluid_synth_pitch_bend(synth, channel, state.pitchBend);
    fluid_synth_channel_pressure(synth, channel, state.pressure);
}

void Synthesizer::Message(BYTE status, BYTE data1, BYTE data2)
{
    const int channel = status & 0x0F;
    Channel &state = m_channels[channel];
    fluid_synth_t *synth = m_loaded.synth;
    m_resting = false;
    m_silentFrames = 0;
    switch (status & 0xF0) {
    case 0x80:
        if (synth)
            fluid_synth_noteoff(synth, channel, data1);
        break;
    case 0x90:
        if (synth)
            fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xA0:
        if (synth)
            fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case 0xB0:
        state.controllers[data1] = data2;
        if (synth)
            fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        state.program = data1;
        if (synth)
            fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xD0:
        state.pressure = data1;
        if (synth)
            fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case 0xE0:
        state.pitchBend = data1 | data2 << 7;
        if (synth)
            fluid_synth_pitch_bend(synth, channel, state.pitchBend);
        break;
    }
}

void Synthesizer::NotesOff()
{
    constexpr int kSustain = 64;
    for (int channel = 0; channel < 16; ++channel) {
        m_channels[channel].controllers[kSustain] = 0;
        if (m_loaded.synth) {
            fluid_synth_cc(m_loaded.synth, channel, kSustain, 0);
            fluid_synth_all_sounds_off(m_loaded.synth, channel);
        }
    }
}

void Synthesizer::Reset()
{
    m_channels = {};
    if (!m_loaded.synth)
        return;
    // A reset leaves sounding voices ringing (and undoes an all-sounds-off given just
    // before it), so they are stopped after it; one rendered step carries that out,
    // and a second reset clears the reverb and chorus they fed meanwhile.
    fluid_synth_system_reset(m_loaded.synth);
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_all_sounds_off(m_loaded.synth, channel);
    std::array<float, 2 * kStepFrames> step;
    fluid_synth_write_float(m_loaded.synth, kStepFrames, step.data(), 0, 2, step.data(), 1, 2);
    fluid_synth_system_reset(m_loaded.synth);
    m_silentFrames = 0;
}

bool Synthesizer::Render(float *out, int frames)
{
    if (!m_loaded.synth)
        return false;
    if (m_resting) {
        std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
        return true;
    }
    if (fluid_synth_write_float(m_loaded.synth, frames, out, 0, 2, out, 1, 2) != FLUID_OK)
        return false;
    const bool silent = fluid_synth_get_active_voice_count(m_loaded.synth) == 0 &&
                        std::all_of(out, out + 2 * static_cast<std::size_t>(frames),
                                    [](float sample) { return std::fabs(sample) < kSilence; });
    m_silentFrames = silent ? m_silentFrames + frames : 0;
    m_resting = m_silentFrames >= kFramesBeforeRest;
    return true;
}

} // namespace platform::mm
