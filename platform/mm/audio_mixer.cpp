#include "mm/audio_mixer.h"

#include <algorithm>

namespace platform::mm {
namespace {

// Beyond this many waiting messages (the device stalled) the oldest are applied at once.
constexpr std::size_t kMostPending = 65536;
// A block that starts this far from one block after the last resets the device's clock.
constexpr auto kClockJump = std::chrono::milliseconds(100);
// Each block moves the device's clock this share of the way towards the time it was
// asked for, which smooths out the callback's scheduling jitter.
constexpr int kClockSmoothing = 16;

} // namespace

void AudioMixer::OpenMidi()
{
    std::lock_guard guard(m_lock);
    ++m_midiOutputs;
}

void AudioMixer::CloseMidi()
{
    std::lock_guard guard(m_lock);
    // The last output closed: nothing of the music, reverb tails included, outlives it.
    // What was still waiting for its frame is dropped.
    if (m_midiOutputs > 0 && --m_midiOutputs == 0) {
        m_pending.clear();
        m_synthesizer.Reset();
    }
}

void AudioMixer::MidiMessage(BYTE status, BYTE data1, BYTE data2, Clock::time_point sent)
{
    std::lock_guard guard(m_lock);
    const Pending message{sent + kMidiLatency, status, data1, data2};
    if (!m_devicePlaying) {
        Apply(message);
        return;
    }
    m_pending.push_back(message);
    if (m_pending.size() > kMostPending) {
        Apply(m_pending.front());
        m_pending.pop_front();
    }
}

// In line with the messages, so that no note sent before the reset sounds after it.
void AudioMixer::MidiNotesOff(Clock::time_point sent)
{
    MidiMessage(0, 0, 0, sent);
}

void AudioMixer::Apply(const Pending &message)
{
    if (message.status == 0)
        m_synthesizer.NotesOff();
    else
        m_synthesizer.Message(message.status, message.data1, message.data2);
}

bool AudioMixer::SynthesizerResting()
{
    std::lock_guard guard(m_lock);
    return m_synthesizer.Resting();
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
    if (!playing) {
        for (const Pending &message : m_pending)
            Apply(message);
        m_pending.clear();
    }
    m_effectDone.notify_all();
}

AudioMixer::Clock::time_point AudioMixer::BlockStart(Clock::time_point now, Clock::duration length)
{
    const Clock::time_point expected = m_blockStart + m_blockLength;
    const Clock::duration error = now - expected;
    if (m_blockLength == Clock::duration::zero() || error > kClockJump || error < -kClockJump)
        m_blockStart = now;
    else
        m_blockStart = expected + error / kClockSmoothing;
    m_blockLength = length;
    return m_blockStart;
}

void AudioMixer::RenderMusic(float *out, int from, int to)
{
    if (to <= from)
        return;
    float *part = out + static_cast<std::size_t>(from) * kOutputChannels;
    if (m_midiOutputs == 0 || !m_synthesizer.Render(part, to - from))
        std::fill(part, part + static_cast<std::size_t>(to - from) * kOutputChannels, 0.0f);
}

void AudioMixer::Render(float *out, int frames, Clock::time_point now)
{
    std::lock_guard guard(m_lock);
    const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
    const auto length = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / kOutputRate));
    const Clock::time_point start = BlockStart(now, length);
    // The block is rendered in pieces, each message applied at its own frame.
    int rendered = 0;
    while (!m_pending.empty() && m_pending.front().due < start + length) {
        const double offset = std::chrono::duration<double>(m_pending.front().due - start).count() * kOutputRate;
        const int frame = std::clamp(static_cast<int>(offset), rendered, frames);
        RenderMusic(out, rendered, frame);
        rendered = frame;
        Apply(m_pending.front());
        m_pending.pop_front();
    }
    RenderMusic(out, rendered, frames);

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
