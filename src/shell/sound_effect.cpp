#include "shell/sound_effect.h"

#include "shell/start_switches.h"

#include <iterator>

namespace {
// Indexed by SoundId.
const char *const kSoundNames[] = {
    "ClearWAVE", "FlipWAVE", "PeelWAVE", "RemoveWAVE", "StickWAVE", "SelectWAVE",
};
constexpr int kSounds = static_cast<int>(std::size(kSoundNames));
} // namespace

CSoundEffect::CSoundEffect(HWND window, SoundId id)
{
    const int index = static_cast<int>(id);
    if (g_startSwitches.noSound || index < 0 || index >= kSounds)
        return;
    const char *name = kSoundNames[index];
    const auto module = reinterpret_cast<HMODULE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    // SND_NODEFAULT: a missing resource stays silent instead of playing the system sound.
    PlaySoundA(name, module, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}
