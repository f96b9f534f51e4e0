// On a real X server without a window manager nobody but the layer places the desktop
// window: it must cover a screen of any size, also after a spell as a 1024 x 768 window.
#include "sdl/screen.h"
#include "win32.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
// Last: Xlib's macros (None, Bool, Status) clash with the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// A private Xvfb of 1280 x 1024 for the test program; DISPLAY points at it.
class XServer {
public:
    XServer()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        std::string number;
        char c;
        while (read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (!number.empty())
            setenv("DISPLAY", (":" + number).c_str(), 1);
        m_started = !number.empty();
    }
    ~XServer()
    {
        // SDL's connection goes first: Xlib ends a program whose server goes away.
        SDL_Quit();
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;
    bool Started() const { return m_started; }

private:
    pid_t m_pid = -1;
    bool m_started = false;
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
    static XServer server;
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
