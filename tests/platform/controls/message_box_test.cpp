// MessageBoxA: the answers to Return and Escape, the disabled owner, the box centred on
// the screen and drawn there, and a box shown before any window exists.
#include "message_log.h"

#include "sdl/screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using controls_test::Log;
using controls_test::TakeLog;
using Lines = std::vector<std::string>;

// The box owned by `owner`: a top-level window that it owns.
HWND BoxOf(HWND owner)
{
    for (HWND window = GetWindow(owner, GW_HWNDFIRST); window; window = GetWindow(window, GW_HWNDNEXT))
        if (window != owner && GetWindow(window, GW_OWNER) == owner)
            return window;
    return nullptr;
}

struct Seen {
    RECT box{};
    DWORD captionPixel = 0;
    DWORD bodyPixel = 0;
};
Seen s_seen;
WPARAM s_key = 0;

// The owner learns that the box runs when it is disabled, and sees the box drawn when
// it is enabled again, before the box goes.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENABLE) {
        Log().push_back("ENABLE " + std::to_string(wParam));
        HWND box = BoxOf(window);
        if (!wParam && box)
            PostMessageA(GetFocus(), WM_KEYDOWN, s_key, 1);
        if (wParam && box) {
            GetWindowRect(box, &s_seen.box);
            const platform::gdi::PixelSurface screen = platform::sdl::Screen::Instance().Framebuffer();
            auto pixel = [&screen](LONG x, LONG y) {
                return *reinterpret_cast<const DWORD *>(screen.pixels + y * screen.stride + x * 4) & 0xFFFFFF;
            };
            s_seen.captionPixel = pixel(s_seen.box.left + 3, s_seen.box.top + 3);
            s_seen.bodyPixel = pixel(s_seen.box.left + 3, s_seen.box.bottom - 3);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controls_test::StartHeadlessLayer();
        s_seen = Seen{};
        WNDCLASSEXA owner{};
        owner.cbSize = sizeof(owner);
        owner.lpfnWndProc = OwnerProc;
        owner.lpszClassName = "BoxOwner";
        RegisterClassExA(&owner);
    }

    HWND MakeOwner()
    {
        HWND owner = CreateWindowExA(0, "BoxOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        controls_test::Pump();
        return owner;
    }
};

TEST_F(MessageBoxTest, ReturnAndEscapeGiveTheObservedAnswers)
{
    struct Case {
        UINT type;
        WPARAM key;
        int answer;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONWARNING, VK_RETURN, IDOK},
        {MB_OK | MB_ICONWARNING, VK_ESCAPE, IDOK}, // no Cancel button: Escape is OK
        {MB_OKCANCEL | MB_ICONERROR, VK_RETURN, IDOK},
        {MB_OKCANCEL | MB_ICONERROR, VK_ESCAPE, IDCANCEL},
    };
    HWND owner = MakeOwner();
    for (const Case &c : cases) {
        s_key = c.key;
        EXPECT_EQ(MessageBoxA(owner, "A file (x) needed for Vellumora is missing.", "Error", c.type), c.answer)
            << c.type << " " << c.key;
        EXPECT_EQ(TakeLog(), (Lines{"ENABLE 0", "ENABLE 1"}));
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(MessageBoxTest, TheBoxIsCentredOnTheScreenAndDrawn)
{
    HWND owner = MakeOwner();
    s_key = VK_RETURN;
    ASSERT_EQ(MessageBoxA(owner, "Some text", "Caption", MB_OK | MB_ICONWARNING), IDOK);
    const LONG width = s_seen.box.right - s_seen.box.left;
    const LONG height = s_seen.box.bottom - s_seen.box.top;
    ASSERT_GT(width, 0);
    EXPECT_EQ(s_seen.box.left, (1024 - width) / 2);
    EXPECT_EQ(s_seen.box.top, (768 - height) / 2);
    EXPECT_EQ(s_seen.captionPixel, 0x005499u); // the caption bar
    EXPECT_EQ(s_seen.bodyPixel, 0xF0F0F0u);    // the body
}

TEST_F(MessageBoxTest, ShowsBeforeAnyWindowExistsAndTakesTheKeyboard)
{
    // The key comes from the desktop, as a person would press it.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    key.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_TRUE(platform::sdl::Screen::Instance().StartVideo());
    SDL_PushEvent(&key);
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    SDL_PushEvent(&key);
    EXPECT_EQ(MessageBoxA(nullptr, "at line 66 in file SubClass: \"m_pOldWndProc\": OK to continue.",
                          "ASSERTION FAILURE: Value tested to 0", MB_TASKMODAL | MB_ICONERROR | MB_OKCANCEL),
              IDCANCEL);
}

TEST_F(MessageBoxTest, OnlyOkAndOkCancelAreOffered)
{
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 3 /* yes, no, cancel */), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(MessageBeepTest, SoundsATone)
{
    // SDL's disk audio driver writes what the layer plays into a file.
    const std::string file = testing::TempDir() + "beep.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    EXPECT_TRUE(MessageBeep(MB_ICONERROR));
    Sleep(500);
    std::string samples;
    if (FILE *out = std::fopen(file.c_str(), "rb")) {
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof(chunk), out)) > 0;)
            samples.append(chunk, got);
        std::fclose(out);
    }
    std::remove(file.c_str());
    // Silence is 0 for signed samples and 0x80 for unsigned ones.
    EXPECT_NE(samples.find_first_not_of(std::string("\0\x80", 2)), std::string::npos)
        << samples.size() << " bytes, all silent";
}

} // namespace
