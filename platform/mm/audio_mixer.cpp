#include "mm/audio_mixer.h"

#include <algorithm>

namespace platform::mm {

void AudioMixer::OpenMidi()
{
    std::lock_guard guard(m_lock);
    ++m_midiOutputs;
}

void AudioMixer::CloseMidi()
{
    std::lock_guard guard(m_lock);
    // The last output closed: nothing of the music, reverb tails included, outlives it.
    if (m_midiOutputs > 0 && --m_midiOutputs == 0)
        m_synthesizer.Reset();
}

void AudioMixer::MidiMessage(BYTE status, BYTE data1, BYTE data2)
{
    std::lock_guard guard(m_lock);
    m_synthesizer.Message(status, data1, data2);
}

void AudioMixer::MidiNotesOff()
{
    std::lock_guard guard(m_lock);
    m_synthesizer.NotesOff();
}

void AudioMixer::AdoptSynthesizer(Synthesizer::Loaded loaded)
{
    std::lock_guard guard(m_lock);
    m_synthesizer.Adopt(loaded);
    m_loadDone = true;
    m_synthesizerLoaded.notify_all();
}

bool AudioMixer::SynthesizerReady()
{
    std::lock_guard guard(m_lock);
    return m_synthesizer.Ready();
}

void AudioMixer::WaitSynthesizerLoaded(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(m_lock);
    m_synthesizerLoaded.wait_for(guard, timeout, [&] { return m_loadDone; });
}

std::uint64_t AudioMixer::PlayEffect(std::vector<float> samples)
{
    std::lock_guard guard(m_lock);
    m_effect = std::move(samples);
    m_effectPosition = 0;
    m_effectDone.notify_all();
    return ++m_effectNumber;
}

void AudioMixer::StopEffect()
{
    std::lock_guard guard(m_lock);
    m_effectPosition = m_effect.size();
    m_effectDone.notify_all();
}

bool AudioMixer::EffectPlaying()
{
    std::lock_guard guard(m_lock);
    return m_effectPosition < m_effect.size();
}

void AudioMixer::WaitEffect(std::uint64_t number)
{
    std::unique_lock guard(m_lock);
    m_effectDone.wait(guard, [&] {
        return !m_devicePlaying || m_effectNumber != number || m_effectPosition >= m_effect.size();
    });
}

void AudioMixer::SetDevicePlaying(bool playing)
{
    std::lock_guard guard(m_lock);
    m_devicePlaying = playing;
    m_effectDone.notify_all();
}

void AudioMixer::Render(float *out, int frames)
{
    std::lock_guard guard(m_lock);
    const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
    if (m_midiOutputs == 0 || !m_synthesizer.Render(out, frames))
        std::fill(out, out + samples, 0.0f);

    if (m_effectPosition < m_effect.size()) {
        const std::size_t count = std::min(samples, m_effect.size() - m_effectPosition);
        const float *effect = m_effect.data() + m_effectPosition;
        for (std::size_t i = 0; i < count; ++i)
            out[i] = std::clamp(out[i] + effect[i], -1.0f, 1.0f);
        m_effectPosition += count;
        if (m_effectPosition == m_effect.size())
            m_effectDone.notify_all();
    }
}

} // namespace platform::mm
