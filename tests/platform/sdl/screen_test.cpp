// The desktop window shows the framebuffer scaled into whatever size it has, with black
// bars, sends only what changed, and maps the pointer through the same scaling.
#include "sdl/screen.h"
#include "win32.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using platform::sdl::Screen;

// Written by the window procedure while messages are dispatched, so it is current only after Idle.
// The starting value matches none of the expected positions.
POINT g_lastMove{-1, -1};

LRESULT CALLBACK Remember(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The halves of lParam are unsigned; the casts to short bring back negative positions, so that
    // 0xFFF6 reads as -10 and not 65526.
    if (message == WM_MOUSEMOVE)
        g_lastMove = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return DefWindowProcA(window, message, wParam, lParam);
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before SDL starts its video part, which reads the driver's name then. The
        // dummy driver lets the test run without a display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        WNDCLASSEXA c{};
        c.cbSize = sizeof(c);
        c.lpfnWndProc = Remember;
        c.lpszClassName = "shown";
        RegisterClassExA(&c);
        // At (0, 0) and as large as the framebuffer, so positions in this window are framebuffer
        // positions.
        m_main = CreateWindowExA(0, "shown", "main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(m_main, nullptr);
        Idle();
    }

    // A 1920 x 1080 desktop window: the picture is 1440 x 1080 at (240, 0).
    void ResizeWindow()
    {
        Screen &screen = Screen::Instance();
        // A failed assertion in here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(screen.SetFullscreen(false));
        SDL_SetWindowSize(screen.NativeWindow(), 1920, 1080);
        Idle();
    }

    static void Idle()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
    }

    void Fill(const RECT &area, int stock)
    {
        HDC dc = GetDC(m_main);
        // Stock brushes belong to the system and are not deleted after use.
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(stock)));
        ReleaseDC(m_main, dc);
    }

    // SDL owns the surface and makes it invalid when the window is resized, so it has to be
    // fetched after ResizeWindow and must not be freed.
    static SDL_Surface *Shown()
    {
        return SDL_GetWindowSurface(Screen::Instance().NativeWindow());
    }

    static std::uint32_t &Pixel(SDL_Surface *s, int x, int y)
    {
        // The pitch is in bytes and may exceed width * 4, hence the division by 4 to step in
        // pixels.
        return static_cast<std::uint32_t *>(s->pixels)[y * s->pitch / 4 + x];
    }

    HWND m_main = nullptr;
};

TEST_F(ScreenTest, TheScaledPictureStandsBetweenBlackBarsAndOnlyWhatChangesIsDrawnAgain)
{
    struct Case {
        int x, y;
        std::uint32_t colour;
    };
    const auto expect = [](SDL_Surface *shown, std::initializer_list<Case> cases) {
        for (const Case &c : cases)
            EXPECT_EQ(Pixel(shown, c.x, c.y) & 0xFFFFFF, c.colour) << c.x << "," << c.y;
    };
    Fill(RECT{0, 0, 1024, 768}, WHITE_BRUSH);
    ResizeWindow();
    SDL_Surface *shown = Shown();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 1920);
    // Pixel and the colours below rely on 32-bit pixels laid out as 0xRRGGBB.
    ASSERT_EQ(shown->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
    // Columns 239 and 240 lie on either side of the left bar's edge, 1679 and 1680 on either side
    // of the right one's.
    expect(shown, {{0, 0, 0}, {239, 1079, 0}, {240, 0, 0xFFFFFF}, {1679, 1079, 0xFFFFFF}, {1680, 500, 0},
                   {1919, 1079, 0}});

    // Marks every window pixel: whatever the next present leaves alone keeps it.
    for (int y = 0; y < shown->h; ++y)
        for (int x = 0; x < shown->w; ++x)
            Pixel(shown, x, y) = 0x123456;
    // Framebuffer (512, 384)-(612, 484) is window (960, 540)-(1100.6, 680.6).
    Fill(RECT{512, 384, 612, 484}, GRAY_BRUSH);
    Idle();
    // The untouched points keep about five pixels away from the scaled rectangle, which leaves
    // room for the filter's reach: its right side is at 1100.6 and the point beyond it at 1106.
    expect(shown, {
                      {1030, 610, 0x808080}, {961, 541, 0x808080}, {1099, 679, 0x808080}, // the new grey
                      {955, 610, 0x123456}, {1106, 610, 0x123456}, {1030, 535, 0x123456}, // untouched
                      {1030, 686, 0x123456}, {100, 100, 0x123456}, {1800, 1000, 0x123456}, // bars not cleared
                  });
}

TEST_F(ScreenTest, PointerPositionsAreMappedThroughTheScaling)
{
    ResizeWindow();
    struct Case {
        int x, y;
        POINT screen;
    };
    // The pointer starts in the middle of the screen, so that comes second.
    const Case cases[] = {{240, 0, {0, 0}}, {960, 540, {512, 384}}, {100, 1079, {0, 767}}, {1900, 10, {1023, 7}}};
    for (const Case &c : cases) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = c.x;
        event.motion.y = c.y;
        SDL_PushEvent(&event);
        // The pushed event is handled while the messages are pumped, and Remember then stores the
        // position. (1900, 10) lies in the right bar: x stops at 1023, and y is 10 * 768 / 1080,
        // which is 7.1 and becomes 7.
        Idle();
        EXPECT_EQ(g_lastMove.x, c.screen.x) << c.x << "," << c.y;
        EXPECT_EQ(g_lastMove.y, c.screen.y) << c.x << "," << c.y;
    }
}

} // namespace
