#include "sdl/screen.h"

#include "res/pointer.h"

#include <SDL.h>
#include <algorithm>
#include <array>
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

bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Where a full-screen window stands: the first display's place and size. A window manager
// makes a window full screen; without one only the window's own place and size cover the
// screen, so the window is put there before it is made full screen.
SDL_Rect DisplayArea()
{
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(0, &display) != 0)
        return SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::kWidth, Screen::kHeight};
    return display;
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
    // The framebuffer is copied into the window's own surface, without a renderer: an
    // accelerated one would load an OpenGL driver, which (a software rasteriser where
    // there is no graphics card) costs start-up time, threads and about a hundred
    // megabytes.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (windowed) {
        const SDL_Point size = WindowedSize();
        m_window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    size.x, size.y, SDL_WINDOW_HIDDEN);
    } else {
        const SDL_Rect display = DisplayArea();
        m_window = SDL_CreateWindow(title != nullptr ? title : "", display.x, display.y, display.w, display.h,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (m_window == nullptr) {
        std::fprintf(stderr, "Vellumora: no screen window: %s\n", SDL_GetError());
        return;
    }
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
    const RECT clipped{std::max(area.left, kWholeScreen.left), std::max(area.top, kWholeScreen.top),
                       std::min(area.right, kWholeScreen.right), std::min(area.bottom, kWholeScreen.bottom)};
    std::lock_guard lock(m_changedLock);
    m_changed.Add(clipped);
}

void Screen::PresentIfChanged()
{
    if (m_window == nullptr || !m_shown || std::this_thread::get_id() != m_uiThread)
        return;
    Present();
}

void Screen::Present()
{
    DirtyRects changed;
    {
        std::lock_guard lock(m_changedLock);
        changed = m_changed;
        m_changed.Clear();
    }
    if (changed.IsEmpty())
        return;
    SDL_Surface *surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr) {
        // Kept for a later try: what changed must not stay unseen.
        std::lock_guard lock(m_changedLock);
        for (const RECT &area : changed.Rects())
            m_changed.Add(area);
        return;
    }
    const ScreenScaling &scaling = Scaling(surface->w, surface->h);
    // A new surface (the window's size changed) holds nothing yet; the whole screen is
    // marked when the window's contents were lost. Then the bars are drawn again too and
    // the whole window is sent.
    const bool fresh = surface != m_presented.surface || surface->w != m_presented.width ||
                       surface->h != m_presented.height;
    m_presented = PresentedSurface{surface, surface->w, surface->h};
    const bool whole = fresh || (changed.Rects().size() == 1 && SameRect(changed.Rects()[0], kWholeScreen));
    if (whole) {
        FillBars(surface);
        Draw(surface, scaling.Picture());
        SDL_UpdateWindowSurface(m_window);
        return;
    }
    std::array<SDL_Rect, DirtyRects::kCapacity> sent{};
    std::size_t count = 0;
    for (const RECT &area : changed.Rects()) {
        const RECT scaled = scaling.WindowArea(area);
        if (IsEmpty(scaled))
            continue;
        Draw(surface, scaled);
        sent[count++] = SDL_Rect{scaled.left, scaled.top, scaled.right - scaled.left, scaled.bottom - scaled.top};
    }
    if (count != 0)
        SDL_UpdateWindowSurfaceRects(m_window, sent.data(), static_cast<int>(count));
}

const ScreenScaling &Screen::Scaling(int windowWidth, int windowHeight)
{
    if (!m_scaling || m_scaling->WindowWidth() != windowWidth || m_scaling->WindowHeight() != windowHeight)
        m_scaling.emplace(kWidth, kHeight, windowWidth, windowHeight);
    return *m_scaling;
}

const ScreenScaling &Screen::Scaling()
{
    int width = kWidth;
    int height = kHeight;
    if (m_window != nullptr)
        SDL_GetWindowSize(m_window, &width, &height);
    return Scaling(width, height);
}

void Screen::FillBars(SDL_Surface *surface) const
{
    const RECT picture = m_scaling->Picture();
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[] = {
        {0, 0, surface->w, picture.top},
        {0, picture.bottom, surface->w, surface->h - picture.bottom},
        {0, picture.top, picture.left, picture.bottom - picture.top},
        {picture.right, picture.top, surface->w - picture.right, picture.bottom - picture.top},
    };
    for (const SDL_Rect &bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(surface, &bar, black);
}

void Screen::Draw(SDL_Surface *surface, const RECT &area)
{
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        m_scaling->Scale(m_pixels.data(), static_cast<std::uint32_t *>(surface->pixels), surface->pitch, area);
        return;
    }
    const int width = surface->w;
    m_converted.resize(static_cast<std::size_t>(width) * surface->h);
    m_scaling->Scale(m_pixels.data(), m_converted.data(), width * 4, area);
    auto *target = static_cast<std::uint8_t *>(surface->pixels) +
                   static_cast<std::size_t>(area.top) * surface->pitch +
                   static_cast<std::size_t>(area.left) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(area.right - area.left, area.bottom - area.top, SDL_PIXELFORMAT_RGB888,
                      &m_converted[static_cast<std::size_t>(area.top) * width + area.left], width * 4, format, target,
                      surface->pitch);
}

bool Screen::SetFullscreen(bool fullscreen)
{
    if (m_window == nullptr)
        return false;
    if (fullscreen && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) == 0) {
        const SDL_Rect display = DisplayArea();
        SDL_SetWindowPosition(m_window, display.x, display.y);
        SDL_SetWindowSize(m_window, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    if (!fullscreen) {
        const SDL_Point size = WindowedSize();
        SDL_SetWindowSize(m_window, size.x, size.y);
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

POINT Screen::ScreenPointAt(int windowX, int windowY)
{
    return Scaling().ScreenPoint(POINT{windowX, windowY});
}

void Screen::WarpPointer(POINT screen)
{
    if (m_window == nullptr)
        return;
    const POINT window = Scaling().WindowPoint(screen);
    SDL_WarpMouseInWindow(m_window, window.x, window.y);
}

void Screen::ConfinePointer(const RECT *area)
{
    if (m_window == nullptr)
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
    const RECT window = Scaling().WindowRect(*area);
    const SDL_Rect rect{window.left, window.top, std::max(1, window.right - window.left),
                        std::max(1, window.bottom - window.top)};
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
