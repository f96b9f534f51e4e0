// SDL2's own software blitter over the very pixels of a CBitmap24, as the reference a
// keyed copy is measured against. SDL rows run top-down in memory order, ours bottom-up,
// so a rectangle of the picture is turned upside down to touch the same bytes.
#pragma once

#include "imaging/bitmap24.h"

#include <SDL.h>

namespace bench {

class SdlSurface {
public:
    enum Key { kNone, kKeyed, kKeyedRle };

    // Shares the picture's pixels; keyed surfaces leave out magenta.
    SdlSurface(const CBitmap24 &picture, Key key);
    // A surface of its own in 32-bit XRGB, the layer's screen format.
    SdlSurface(int width, int height);
    ~SdlSurface();
    SdlSurface(const SdlSurface &) = delete;
    SdlSurface &operator=(const SdlSurface &) = delete;

    explicit operator bool() const { return m_surface != nullptr; }
    // Blits the w x h area at (sx, sy) of this picture to (dx, dy) of the destination,
    // both in the pictures' own top-down coordinates.
    void BlitTo(SdlSurface &destination, int dx, int dy, int w, int h, int sx, int sy);

private:
    SDL_Surface *m_surface = nullptr;
    int m_height = 0;
};

} // namespace bench
