// PlaySoundA: WAVE resources and WAVE images in memory, played through the mixer. The
// album has no system sounds, so a sound that is not found plays nothing whether or
// not SND_NODEFAULT is given.
#include "mm/audio_mixer.h"
#include "mm/wave_sound.h"
#include "win32.h"

using namespace platform::mm;

BOOL WINAPI PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound)
{
    if (pszSound == nullptr) {
        Mixer().StopEffect();
        return TRUE;
    }

    const auto *image = reinterpret_cast<const std::uint8_t *>(pszSound);
    std::size_t size = 0;
    if ((fdwSound & SND_RESOURCE) == SND_RESOURCE) {
        HRSRC resource = FindResourceA(hmod, pszSound, "WAVE");
        HGLOBAL loaded = resource ? LoadResource(hmod, resource) : nullptr;
        image = loaded ? static_cast<const std::uint8_t *>(LockResource(loaded)) : nullptr;
        if (image == nullptr)
            return FALSE;
        size = SizeofResource(hmod, resource);
    } else if (fdwSound & SND_MEMORY) {
        size = WaveImageSize(image);
    } else {
        // Sound files and system sound names are not offered.
        return FALSE;
    }

    AudioMixer &mixer = Mixer();
    if ((fdwSound & SND_NOSTOP) && mixer.EffectPlaying())
        return FALSE;
    auto samples = DecodeWave(image, size);
    if (!samples)
        return FALSE;
    const auto number = mixer.PlayEffect(std::move(*samples));
    if (!(fdwSound & SND_ASYNC))
        mixer.WaitEffect(number);
    return TRUE;
}
