#include "sdl/screen.h"

#include "res/pointer.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::sdl {

namespace {

constexpr RECT kWholeScreen{0, 0, Screen::kWidth, Screen::kHeight};

bool IsEmpty(const RECT &r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

Screen &Screen::Instance()
{
    static Screen screen;
    return screen;
}

Screen::Screen() : m_pixels(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

Screen::~Screen()
{
    if (m_texture != nullptr)
        SDL_DestroyTexture(m_texture);
    if (m_renderer != nullptr)
        SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
}

bool Screen::StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    // The album answers the desktop's close request itself (WM_CLOSE), must stay up
    // when a dialog of the desktop takes the keyboard, and takes the first click on
    // it as a click.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

gdi::PixelSurface Screen::Framebuffer()
{
    return gdi::PixelSurface{reinterpret_cast<BYTE *>(m_pixels.data()), kWidth, kHeight, kWidth * 4, 32};
}

namespace {

// A 1024 x 768 window, scaled down whole to fit a desktop whose free area is smaller.
SDL_Point WindowedSize()
{
    SDL_Rect usable{0, 0, Screen::kWidth, Screen::kHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return SDL_Point{Screen::kWidth, Screen::kHeight};
    if (usable.w >= Screen::kWidth && usable.h >= Screen::kHeight)
        return SDL_Point{Screen::kWidth, Screen::kHeight};
    if (usable.w * Screen::kHeight < usable.h * Screen::kWidth)
        return SDL_Point{usable.w, std::max(1, usable.w * Screen::kHeight / Screen::kWidth)};
    return SDL_Point{std::max(1, usable.h * Screen::kWidth / Screen::kHeight), usable.h};
}

} // namespace

void Screen::Open(const char *title, bool windowed)
{
    if (m_window != nullptr)
        return;
    if (!m_refusal.empty()) {
        std::fputs(m_refusal.c_str(), stderr);
        std::fflush(stderr);
        // Nothing of the program's is on the screen or in its files yet.
        std::_Exit(1);
    }
    m_uiThread = std::this_thread::get_id();
    if (!StartVideo()) {
        std::fprintf(stderr, "Vellumora: no screen: %s\n", SDL_GetError());
        return;
    }
    const SDL_Point size = windowed ? WindowedSize() : SDL_Point{kWidth, kHeight};
    m_window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                size.x, size.y, SDL_WINDOW_HIDDEN | (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP));
    if (m_window == nullptr) {
        std::fprintf(stderr, "Vellumora: no screen window: %s\n", SDL_GetError());
        return;
    }
    // The screen is one framebuffer copied to the window: SDL's software renderer on the
    // window's own surface does that without loading an OpenGL driver, which (a software
    // rasteriser where there is no graphics card) costs start-up time, threads and about
    // a hundred megabytes.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer == nullptr)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer != nullptr) {
        SDL_RenderSetLogicalSize(m_renderer, kWidth, kHeight);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth,
                                      kHeight);
    }
    if (m_texture == nullptr)
        std::fprintf(stderr, "Vellumora: the screen cannot be shown: %s\n", SDL_GetError());
    ApplyIcon();
    ApplyHolds();
    MarkChanged(kWholeScreen);
    // SDL keeps no pointer state before it has a window.
    res::ReapplyPointer();
}

void Screen::RefuseToOpen(std::string reason)
{
    m_refusal = std::move(reason);
}

void Screen::Show()
{
    if (m_window == nullptr || m_shown)
        return;
    SDL_ShowWindow(m_window);
    m_shown = true;
    Raise();
    MarkChanged(kWholeScreen);
}

void Screen::MarkChanged(const RECT &area)
{
    RECT clipped{std::max(area.left, kWholeScreen.left), std::max(area.top, kWholeScreen.top),
                 std::min(area.right, kWholeScreen.right), std::min(area.bottom, kWholeScreen.bottom)};
    if (IsEmpty(clipped))
        return;
    std::lock_guard lock(m_changedLock);
    if (IsEmpty(m_changed)) {
        m_changed = clipped;
        return;
    }
    m_changed.left = std::min(m_changed.left, clipped.left);
    m_changed.top = std::min(m_changed.top, clipped.top);
    m_changed.right = std::max(m_changed.right, clipped.right);
    m_changed.bottom = std::max(m_changed.bottom, clipped.bottom);
}

void Screen::PresentIfChanged()
{
    if (m_texture == nullptr || !m_shown || std::this_thread::get_id() != m_uiThread)
        return;
    Present();
}

void Screen::Present()
{
    RECT changed;
    {
        std::lock_guard lock(m_changedLock);
        changed = m_changed;
        m_changed = RECT{0, 0, 0, 0};
    }
    if (IsEmpty(changed))
        return;
    const SDL_Rect area{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
    SDL_UpdateTexture(m_texture, &area, &m_pixels[static_cast<std::size_t>(area.y) * kWidth + area.x], kWidth * 4);
    // One framebuffer pixel per desktop pixel is copied exactly; a scaled picture is
    // smoothed.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    SDL_SetTextureScaleMode(m_texture, width == kWidth && height == kHeight ? SDL_ScaleModeNearest
                                                                             : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

bool Screen::SetFullscreen(bool fullscreen)
{
    if (m_window == nullptr)
        return false;
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    if (!fullscreen) {
        SDL_SetWindowSize(m_window, kWidth, kHeight);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    MarkChanged(kWholeScreen);
    return true;
}

void Screen::SetIcon(const std::uint32_t *argb, int width, int height)
{
    if (argb == nullptr || width <= 0 || height <= 0)
        return;
    m_icon.assign(argb, argb + static_cast<std::size_t>(width) * height);
    m_iconWidth = width;
    m_iconHeight = height;
    ApplyIcon();
}

void Screen::ApplyIcon()
{
    if (m_window == nullptr || m_icon.empty())
        return;
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(m_icon.data(), m_iconWidth, m_iconHeight, 32,
                                                              m_iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
}

void Screen::WarpPointer(POINT screen)
{
    if (m_window == nullptr || m_renderer == nullptr)
        return;
    int x = 0;
    int y = 0;
    SDL_RenderLogicalToWindow(m_renderer, static_cast<float>(screen.x) + 0.5f, static_cast<float>(screen.y) + 0.5f,
                              &x, &y);
    SDL_WarpMouseInWindow(m_window, x, y);
}

void Screen::ConfinePointer(const RECT *area)
{
    if (m_window == nullptr || m_renderer == nullptr)
        return;
    // While clipped, the desktop holds the pointer inside the window, moves of other
    // programs' included, as a clip holds every pointer move on Windows; the area inside
    // it is SDL's.
    m_holdPointer = area != nullptr;
    ApplyHolds();
    if (area == nullptr) {
        SDL_SetWindowMouseRect(m_window, nullptr);
        return;
    }
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    SDL_RenderLogicalToWindow(m_renderer, static_cast<float>(area->left), static_cast<float>(area->top), &left,
                              &top);
    SDL_RenderLogicalToWindow(m_renderer, static_cast<float>(area->right), static_cast<float>(area->bottom), &right,
                              &bottom);
    const SDL_Rect rect{left, top, std::max(1, right - left), std::max(1, bottom - top)};
    SDL_SetWindowMouseRect(m_window, &rect);
}

void Screen::HoldKeyboard(bool hold)
{
    m_holdKeyboard = hold;
    ApplyHolds();
}

void Screen::SuspendHolds(bool suspend)
{
    m_holdsSuspended = suspend;
    ApplyHolds();
}

void Screen::ApplyHolds()
{
    if (m_window == nullptr)
        return;
    // SDL would give up a held keyboard on Alt+Tab by minimising the window; whether
    // that key leaves the program is the program's to say.
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    SDL_SetWindowGrab(m_window, m_holdPointer && !m_holdsSuspended ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowKeyboardGrab(m_window, m_holdKeyboard && !m_holdsSuspended ? SDL_TRUE : SDL_FALSE);
}

bool Screen::IsMinimized() const
{
    return m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void Screen::Minimize()
{
    if (m_window != nullptr)
        SDL_MinimizeWindow(m_window);
}

void Screen::Restore()
{
    if (m_window != nullptr)
        SDL_RestoreWindow(m_window);
}

void Screen::Raise()
{
    if (m_window == nullptr)
        return;
    SDL_RaiseWindow(m_window);
    // Without a window manager nobody else hands the keyboard over.
    SDL_SetWindowInputFocus(m_window);
}

} // namespace platform::sdl
