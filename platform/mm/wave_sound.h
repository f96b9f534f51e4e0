// WAVE sounds: a RIFF WAVE image of PCM samples, decoded into the audio device's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::mm {

// The samples of the image of size bytes, converted to interleaved stereo floats at the
// device's rate; nothing when the image is not 8- or 16-bit PCM with one or two channels,
// or its chunks run past its end.
std::optional<std::vector<float>> DecodeWave(const std::uint8_t *image, std::size_t size);

// The size a WAVE image in memory states for itself (its RIFF header and chunk), or 0.
std::size_t WaveImageSize(const std::uint8_t *image);

} // namespace platform::mm
