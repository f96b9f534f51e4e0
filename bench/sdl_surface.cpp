/*
 * Wraps SDL surfaces for reference blits: one kind borrows a picture's pixels, so the picture must
 * outlive it, and the other has SDL allocate its own.
 */
#include "sdl_surface.h"

namespace bench {

SdlSurface::SdlSurface(const CBitmap24 &picture, Key key) : m_height(picture.GetHeight())
{
    // Blue, green, red in memory: SDL's BGR24.
    m_surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.GetPixels(), picture.GetWidth(), picture.GetHeight(),
                                                   24, picture.GetStride(), SDL_PIXELFORMAT_BGR24);
    if (m_surface == nullptr || key == kNone)
        return;
    SDL_SetColorKey(m_surface, SDL_TRUE, SDL_MapRGB(m_surface->format, 255, 0, 255));
    SDL_SetSurfaceRLE(m_surface, key == kKeyedRle ? 1 : 0);
}

SdlSurface::SdlSurface(int width, int height)
    : m_surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)), m_height(height)
{
}

SdlSurface::~SdlSurface()
{
    // For a borrowed picture this frees SDL's surface but leaves the pixels alone.
    if (m_surface != nullptr)
        SDL_FreeSurface(m_surface);
}

void SdlSurface::BlitTo(SdlSurface &destination, int dx, int dy, int w, int h, int sx, int sy)
{
    // In a picture 588 high, a 128-high area at dy = 100 starts at SDL row 588 - 100 - 128 = 360.
    SDL_Rect from{sx, m_height - sy - h, w, h};
    SDL_Rect to{dx, destination.m_height - dy - h, w, h};
    SDL_BlitSurface(m_surface, &from, destination.m_surface, &to);
}

} // namespace bench
