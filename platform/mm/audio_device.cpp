// The one SDL audio device of the process, which plays the mixer, and the start of the
// sound font load.
#include "mm/audio_mixer.h"

#include <SDL.h>

#include <thread>

namespace platform::mm {
namespace {

void SDLCALL PlayMixer(void *mixer, Uint8 *stream, int bytes)
{
    const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
    static_cast<AudioMixer *>(mixer)->Render(reinterpret_cast<float *>(stream), frames);
}

// Without a usable audio driver the album runs silently.
void OpenDevice(AudioMixer &mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = PlayMixer;
    wanted.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer.SetDevicePlaying(true);
    SDL_PauseAudioDevice(device, 0);
}

} // namespace

AudioMixer &Mixer()
{
    // Left alive at exit: the device's thread and the sound font loader may still use it.
    static AudioMixer *const mixer = [] {
        auto *created = new AudioMixer;
        OpenDevice(*created);
        // Loading takes 50 to 400 ms; the user-interface thread does not wait for it.
        std::thread([created] { created->AdoptSynthesizer(Synthesizer::Load(kOutputRate)); }).detach();
        return created;
    }();
    return *mixer;
}

} // namespace platform::mm
