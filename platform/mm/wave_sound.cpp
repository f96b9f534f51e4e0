/*
 * Turns a RIFF WAVE image in memory into interleaved floats at the mixer's channel count and rate.
 * DecodeWave first walks the chunks, noting the format fields and where the samples lie, then
 * validates them together, and only then lets SDL convert a copy. WaveImageSize reads just the
 * header and is given no length, so its caller must guarantee 8 readable bytes.
 */
#include "mm/wave_sound.h"

#include "mm/audio_mixer.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <memory>

namespace platform::mm {
namespace {

std::uint32_t Little32(const std::uint8_t *bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t Little16(const std::uint8_t *bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr std::uint16_t kPcm = 1;

} // namespace

std::size_t WaveImageSize(const std::uint8_t *image)
{
    if (std::memcmp(image, "RIFF", 4) != 0)
        return 0;
    // The RIFF length leaves out its own 8-byte header: a field of 2084 means an image of 2092
    // bytes.
    return static_cast<std::size_t>(Little32(image + 4)) + 8;
}

std::optional<std::vector<float>> DecodeWave(const std::uint8_t *image, std::size_t size)
{
    if (size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t *samples = nullptr;
    std::size_t sampleBytes = 0;
    for (std::size_t offset = 12; offset + 8 <= size;) {
        const std::uint8_t *chunk = image + offset;
        const std::size_t length = Little32(chunk + 4);
        // The loop condition keeps this subtraction from going below zero, and a huge length
        // cannot wrap as a sum could.
        if (length > size - offset - 8)
            return std::nullopt;
        // A shorter format chunk is passed over, leaving format 0, which the check after the loop
        // refuses.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            format = Little16(chunk + 8);
            channels = Little16(chunk + 10);
            rate = Little32(chunk + 12);
            bits = Little16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = length;
        }
        // Chunks are padded to an even length.
        offset += 8 + length + (length & 1);
    }
    if (format != kPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 ||
        rate > 0x7FFFFFFF || !samples)
        return std::nullopt;

    const std::size_t frameBytes = static_cast<std::size_t>(channels) * bits / 8;
    // Drops an incomplete last frame: 1003 bytes of 16-bit stereo become 1000.
    sampleBytes -= sampleBytes % frameBytes;
    // No samples is a success with an empty result, unlike nullopt.
    if (sampleBytes == 0)
        return std::vector<float>();
    SDL_AudioCVT conversion;
    if (SDL_BuildAudioCVT(&conversion, bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(channels),
                          static_cast<int>(rate), AUDIO_F32SYS, kOutputChannels, kOutputRate) < 0)
        return std::nullopt;
    if (sampleBytes > static_cast<std::size_t>(INT_MAX / conversion.len_mult))
        return std::nullopt;
    conversion.len = static_cast<int>(sampleBytes);
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len
    // times len_mult.
    std::vector<std::uint8_t> buffer(sampleBytes * static_cast<std::size_t>(conversion.len_mult));
    std::memcpy(buffer.data(), samples, sampleBytes);
    conversion.buf = buffer.data();
    if (SDL_ConvertAudio(&conversion) != 0)
        return std::nullopt;

    // len_cvt is the size actually produced, which can be less than the buffer.
    std::vector<float> converted(static_cast<std::size_t>(conversion.len_cvt) / sizeof(float));
    std::memcpy(converted.data(), buffer.data(), converted.size() * sizeof(float));
    return converted;
}

} // namespace platform::mm
