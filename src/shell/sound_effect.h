// The six short sounds of the album, WAVE resources of the executable.
#pragma once

#include "win32.h"

enum class SoundId : int {
    Clear = 0,
    Flip = 1,
    Peel = 2,
    Remove = 3,
    Stick = 4,
    Select = 5,
};

// Constructing one plays its sound asynchronously from the module that owns the window;
// a new sound cuts off the one still playing. Failures (no sound device, a missing
// resource) are silent.
class CSoundEffect {
public:
    CSoundEffect(HWND window, SoundId id);
};
