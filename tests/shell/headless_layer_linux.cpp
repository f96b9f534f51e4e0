// Linux only: the tests have no display, so the layer draws offscreen and plays its
// sounds on SDL's dummy driver. Set before main, ahead of the layer's first call.
#include <cstdlib>

namespace {
const bool s_headless = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace
