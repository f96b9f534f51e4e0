// The screen: one SDL window over the whole desktop showing a 1024 x 768 framebuffer,
// scaled to fit and centred with black bars on a desktop of any other size (see
// ScreenScaling). The framebuffer is the screen that window device contexts draw into;
// what changed of it is presented when the message queue goes idle.
// Besides the user area, other parts of the layer use it:
//   - DirectDraw's display switch: SetFullscreen;
//   - the print dialog: NativeWindow, as the parent its dialog stays above;
//   - the icon loader: SetIcon, the desktop's icon for the program;
//   - waits on the user-interface thread (Sleep): PresentIfChanged, so that what was
//     drawn before the wait shows during it.
// Everything but MarkChanged and Framebuffer belongs to the user-interface thread.
#pragma once

#include "api/types.h"
#include "gdi/surface_dc.h"
#include "sdl/dirty_rects.h"
#include "sdl/screen_scaling.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;
struct SDL_Surface;

namespace platform::sdl {

class Screen {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    static Screen &Instance();
    ~Screen();
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    // Starts SDL's video and events; false when SDL cannot (SDL_GetError says why).
    bool StartVideo();
    // The framebuffer: 32 bits per pixel (blue, green, red, unused), rows top-down. It
    // exists, black at first, whether or not the window does.
    gdi::PixelSurface Framebuffer();

    // Creates the desktop window, still hidden, titled after the first top-level
    // window: over the whole desktop, or (windowed) a 1024 x 768 window, made smaller
    // to fit a smaller desktop. Without a usable video driver the layer runs on
    // without it.
    void Open(const char *title, bool windowed = false);
    // Where the program may not run without a display: the first Open prints the
    // reason and ends the program with exit code 1. A program that makes no window
    // (answering --help, say) runs without one.
    void RefuseToOpen(std::string reason);
    // Shows the desktop window and gives it the keyboard.
    void Show();
    bool IsOpen() const { return m_window != nullptr; }

    // Notes that an area (screen coordinates) may have been drawn. Any thread.
    void MarkChanged(const RECT &area);
    // Brings the desktop window up to date with the framebuffer if anything changed
    // since the last time. Ignored off the user-interface thread.
    void PresentIfChanged();

    // Full screen over the desktop (true) or a 1024 x 768 window (false).
    bool SetFullscreen(bool fullscreen);
    // Top-down 0xAARRGGBB pixels; kept and applied when the window is made if it does
    // not exist yet.
    void SetIcon(const std::uint32_t *argb, int width, int height);

    // The framebuffer pixel under a pixel of the desktop window (clamped into the
    // framebuffer: over the bars, the nearest edge).
    POINT ScreenPointAt(int windowX, int windowY);
    // The pointer, in screen coordinates (mapped through the scaling).
    void WarpPointer(POINT screen);
    // Confines the pointer to an area of the screen, or frees it (null).
    void ConfinePointer(const RECT *area);
    // Holds the desktop's keyboard while the window has the focus (true), or lets the
    // desktop have its own keys again; kept and applied when the window is made.
    void HoldKeyboard(bool hold);
    // While the layer shows a desktop window of its own (the print dialog), the pointer
    // and keyboard are not held, so that the dialog gets them.
    void SuspendHolds(bool suspend);

    bool IsMinimized() const;
    void Minimize();
    void Restore();
    // Brings the desktop window in front of the others and gives it the keyboard.
    void Raise();

    SDL_Window *NativeWindow() const { return m_window; }

private:
    Screen();
    void ApplyIcon();
    void Present();
    // The scaling for the desktop window's current size.
    const ScreenScaling &Scaling(int windowWidth, int windowHeight);
    const ScreenScaling &Scaling();
    void FillBars(SDL_Surface *surface) const;
    void Draw(SDL_Surface *surface, const RECT &area);
    void ApplyHolds();

    std::vector<std::uint32_t> m_pixels;
    std::mutex m_changedLock;
    DirtyRects m_changed;

    SDL_Window *m_window = nullptr;
    std::optional<ScreenScaling> m_scaling;
    // The window surface presented last.
    struct PresentedSurface {
        SDL_Surface *surface = nullptr;
        int width = 0;
        int height = 0;
    } m_presented;
    // The scaled picture, for a desktop whose pixels are not 32-bit 0x00RRGGBB words; it
    // is converted rectangle by rectangle.
    std::vector<std::uint32_t> m_converted;
    std::string m_refusal;
    std::thread::id m_uiThread;
    bool m_shown = false;
    bool m_holdKeyboard = false;
    bool m_holdPointer = false;
    bool m_holdsSuspended = false;

    std::vector<std::uint32_t> m_icon;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
};

} // namespace platform::sdl
