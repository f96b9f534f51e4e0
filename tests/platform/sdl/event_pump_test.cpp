// The desktop's SDL events become the layer's input, and the framebuffer reaches the
// desktop window when the queue goes idle.
#include "sdl/event_pump.h"
#include "sdl/screen.h"
#include "win32.h"

#include <SDL.h>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Global because a window procedure is a plain function with no test object to write to.
std::vector<MSG> g_seen;

// Records at the window procedure and not at the queue, so messages sent directly are caught as
// well as posted ones. WM_CLOSE stops here, since DefWindowProcA would destroy the window.
LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_seen.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the first window is made, because SDL reads the driver names when it starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WNDCLASSEXA c{};
        c.cbSize = sizeof(c);
        c.lpfnWndProc = Record;
        c.lpszClassName = "recorded";
        RegisterClassExA(&c);
        m_main = CreateWindowExA(0, "recorded", "main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(m_main, nullptr);
        // Making the window causes messages of its own; they are drained and forgotten so that the
        // tests count only what they cause.
        Pump();
        g_seen.clear();
    }

    // Runs the message loop until the queue is empty. The tests only push SDL events and then call
    // this, so the translation into window messages happens within these calls.
    static void Pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    std::vector<MSG> Seen(UINT message) const
    {
        std::vector<MSG> found;
        for (const MSG &m : g_seen)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    HWND m_main = nullptr;
};

TEST_F(EventPumpTest, KeysBecomeVirtualKeyCodes)
{
    struct Case {
        SDL_Keycode key;
        UINT virtualKey;
    };
    const Case cases[] = {
        {SDLK_q, 'Q'},        {SDLK_5, '5'},        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_SPACE, VK_SPACE}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_UP, VK_UP},     {SDLK_DOWN, VK_DOWN}, {SDLK_TAB, VK_TAB},       {SDLK_F1, VK_F1},
    };
    for (const Case &c : cases) {
        g_seen.clear();
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        // SDL names letter keys by their lower-case character, so SDLK_q is 'q' while the virtual
        // key is 'Q'.
        event.key.keysym.sym = c.key;
        SDL_PushEvent(&event);
        Pump();
        const auto downs = Seen(WM_KEYDOWN);
        ASSERT_EQ(downs.size(), 1u) << c.key;
        EXPECT_EQ(downs[0].wParam, c.virtualKey) << c.key;
        EXPECT_EQ(downs[0].hwnd, m_main);
        // Releases the key before the next row. Return and keypad Enter both give VK_RETURN, so
        // without this the second would arrive while that key is still down.
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        Pump();
    }
}

TEST_F(EventPumpTest, PointerEventsBecomeMouseMessages)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 300;
    event.motion.y = 200;
    SDL_PushEvent(&event);
    // SDL_Event is a union, so the motion's values would otherwise remain in the button event's
    // fields.
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 300;
    event.button.y = 200;
    SDL_PushEvent(&event);
    Pump();
    const auto moves = Seen(WM_MOUSEMOVE);
    // One move only: the press comes at the same place and must not add another.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(300, 200));
    const auto presses = Seen(WM_RBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    // The button flags of a press already include the button being pressed.
    EXPECT_EQ(presses[0].wParam, static_cast<WPARAM>(MK_RBUTTON));
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 300);
}

TEST_F(EventPumpTest, DesktopFocusAndCloseRequest)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
    Pump();
    const auto activations = Seen(WM_ACTIVATEAPP);
    ASSERT_EQ(activations.size(), 1u);
    // A wParam of 0 says that the program is losing the activation.
    EXPECT_EQ(activations[0].wParam, 0u);
    EXPECT_EQ(Seen(WM_CLOSE).size(), 1u);
}

TEST_F(EventPumpTest, IdleQueuePresentsTheFramebuffer)
{
    HDC dc = GetDC(m_main);
    const RECT area{10, 20, 30, 40};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(m_main, dc);
    MSG m;
    // Drawing alone changes only the framebuffer; finding the queue empty is what copies it to the
    // desktop window. The setup has already drained the queue.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    SDL_Surface *shown = SDL_GetWindowSurface(platform::sdl::Screen::Instance().NativeWindow());
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    // The reads below take four bytes a pixel, which holds only for this format. Its top byte is
    // unused and masked off; pitch is in bytes, hence the division by 4.
    ASSERT_EQ(shown->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
    const auto pixel = [shown](int x, int y) {
        return static_cast<const std::uint32_t *>(shown->pixels)[y * shown->pitch / 4 + x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(15, 25), 0x808080u);
    EXPECT_EQ(pixel(35, 25), 0x000000u);
}

TEST_F(EventPumpTest, WakeFromAnotherThreadEndsTheWait)
{
    // The queue is empty, so the wait lasts until the other thread wakes it.
    std::atomic<bool> woken{false};
    std::thread waker([&woken] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before Wake, so a wait that ended too early would find it still false.
        woken = true;
        platform::sdl::EventPump::Instance().Wake();
    });
    platform::sdl::EventPump::Instance().Wait();
    // Must not be an ASSERT: returning before the join would destroy a running thread and end the
    // program.
    EXPECT_TRUE(woken);
    waker.join();
}

} // namespace
