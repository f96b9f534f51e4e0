// On a real X server without a window manager nobody but the layer places the desktop
// window: it must cover a screen of any size, also after a spell as a 1024 x 768 window.
#include "sdl/screen.h"
#include "support/x_server.h"
#include "win32.h"

#include <cstdlib>
#include <gtest/gtest.h>
// Last: Xlib's macros (None, Bool, Status) clash with the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// A private Xvfb of 1280 x 1024 for the test program; DISPLAY points at it. SDL's
// connection is closed before the server ends: Xlib ends a program whose server goes away.
class SdlXServer : public XServer {
public:
    SdlXServer() : XServer("1280x1024x24") {}
    ~SdlXServer() { SDL_Quit(); }
    SdlXServer(const SdlXServer &) = delete;
    SdlXServer &operator=(const SdlXServer &) = delete;
};

struct Geometry {
    int x, y;
    unsigned width, height;
};

// Where the X server has the window, whatever SDL believes.
Geometry WindowOnX(SDL_Window *window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return Geometry{-1, -1, 0, 0};
    XSync(info.info.x11.display, False);
    ::Window root;
    Geometry g{};
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &g.x, &g.y, &g.width, &g.height, &border, &depth);
    return g;
}

void ExpectGeometry(SDL_Window *window, Geometry expected, const char *when)
{
    const Geometry g = WindowOnX(window);
    EXPECT_EQ(g.x, expected.x) << when;
    EXPECT_EQ(g.y, expected.y) << when;
    EXPECT_EQ(g.width, expected.width) << when;
    EXPECT_EQ(g.height, expected.height) << when;
}

TEST(ScreenOnX, TheWindowCoversTheWholeScreenWithoutAWindowManager)
{
    static SdlXServer server;
    ASSERT_TRUE(server.Started()) << "Xvfb did not start (Debian package xvfb)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WNDCLASSEXA c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "covering";
    RegisterClassExA(&c);
    ASSERT_NE(CreateWindowExA(0, "covering", "Vellumora 6", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                              nullptr, nullptr, nullptr),
              nullptr);
    auto &screen = platform::sdl::Screen::Instance();
    ASSERT_NE(screen.NativeWindow(), nullptr) << SDL_GetError();
    ExpectGeometry(screen.NativeWindow(), {0, 0, 1280, 1024}, "shown");
    ASSERT_TRUE(screen.SetFullscreen(false));
    ExpectGeometry(screen.NativeWindow(), {128, 128, 1024, 768}, "as a window");
    ASSERT_TRUE(screen.SetFullscreen(true));
    ExpectGeometry(screen.NativeWindow(), {0, 0, 1280, 1024}, "full screen again");
}

} // namespace
