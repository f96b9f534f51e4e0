// DirectDraw as the album uses it: the object of the primary display, exclusive full
// screen for its top-level window (refused without a window, as at a failed start),
// the one display mode, and giving it back.
#include "win32.h"

#include "sdl/screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

namespace {

// Gives each test its own DirectDraw object holding one reference, which TearDown gives back.
class DirectDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be set before the layer starts SDL video, which reads the driver name at that
        // point.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void **>(&m_draw), IID_IDirectDraw7, nullptr), DD_OK);
        ASSERT_NE(m_draw, nullptr);
    }
    void TearDown() override
    {
        // A test that releases the last reference itself sets m_draw to null, so the object is not
        // released twice.
        if (m_draw)
            m_draw->Release();
    }

    HWND MakeWindow(DWORD style, HWND parent = nullptr)
    {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "DisplayTestWindow";
        RegisterClassExA(&windowClass);
        return CreateWindowExA(0, "DisplayTestWindow", "Vellumora 6", style, 0, 0, 1024, 768, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }

    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one of them SDL_WINDOW_FULLSCREEN.
    // Comparing the masked flags with the whole value keeps ordinary full screen from passing. No
    // native window counts as not full screen.
    static bool FullScreen()
    {
        SDL_Window *window = platform::sdl::Screen::Instance().NativeWindow();
        return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    IDirectDraw7 *m_draw = nullptr;
};

TEST_F(DirectDrawTest, ExclusiveModeNeedsALiveTopLevelWindow)
{
    EXPECT_EQ(m_draw->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    HWND main = MakeWindow(WS_POPUP | WS_VISIBLE);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, main);
    HWND gone = MakeWindow(WS_POPUP);
    ASSERT_NE(child, nullptr);
    // Leaves `gone` as a handle that was once valid, a different case from the null handle above.
    DestroyWindow(gone);
    EXPECT_EQ(m_draw->SetCooperativeLevel(child, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    EXPECT_EQ(m_draw->SetCooperativeLevel(gone, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    // The window is acceptable here, so these two refusals come from the flags alone: exclusive
    // without full screen, then full screen without exclusive.
    EXPECT_EQ(m_draw->SetCooperativeLevel(main, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(m_draw->SetCooperativeLevel(main, DDSCL_NORMAL | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    EXPECT_EQ(m_draw->SetCooperativeLevel(main, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);

    // One exclusive owner at a time.
    IDirectDraw7 *other = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void **>(&other), IID_IDirectDraw7, nullptr), DD_OK);
    // Refused even for the same window, since the exclusive mode belongs to the object m_draw and
    // not to the window.
    EXPECT_EQ(other->SetCooperativeLevel(main, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_EXCLUSIVEMODEALREADYSET);
    EXPECT_EQ(other->SetDisplayMode(1024, 768, 32, 0, 0), DDERR_NOEXCLUSIVEMODE);
    // A count of 0 shows that the refused calls kept no extra reference.
    EXPECT_EQ(other->Release(), 0u);
}

TEST_F(DirectDrawTest, TheAlbumsModeSwitchesTheScreenAndBack)
{
    HWND main = MakeWindow(WS_POPUP | WS_VISIBLE);
    // The cooperative level has to come first; even the supported mode is refused without it.
    EXPECT_EQ(m_draw->SetDisplayMode(1024, 768, 32, 0, 0), DDERR_NOCOOPERATIVELEVELSET);
    ASSERT_EQ(m_draw->SetCooperativeLevel(main, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // Size and depth are varied one at a time, so each is shown to be checked by itself.
    EXPECT_EQ(m_draw->SetDisplayMode(800, 600, 32, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(m_draw->SetDisplayMode(1024, 768, 16, 0, 0), DDERR_INVALIDMODE);
    ASSERT_EQ(m_draw->SetDisplayMode(1024, 768, 32, 0, 0), DD_OK);
    EXPECT_TRUE(FullScreen());
    EXPECT_EQ(m_draw->RestoreDisplayMode(), DD_OK);
    EXPECT_FALSE(FullScreen());
    EXPECT_EQ(m_draw->RestoreDisplayMode(), DD_OK); // nothing left to restore

    // Releasing the last reference gives the mode back too.
    ASSERT_EQ(m_draw->SetDisplayMode(1024, 768, 32, 0, 0), DD_OK);
    // The count goes 1, 2, 1, 0. The screen must stay full at 1 and switch back only at 0.
    EXPECT_EQ(m_draw->AddRef(), 2u);
    EXPECT_EQ(m_draw->Release(), 1u);
    EXPECT_TRUE(FullScreen());
    EXPECT_EQ(m_draw->Release(), 0u);
    m_draw = nullptr;
    EXPECT_FALSE(FullScreen());
}

TEST(DirectDrawCreateTest, OnlyThePrimaryDisplayAndTheSeventhInterface)
{
    // Starts as a non-null dummy, so the check for null below proves that a failed call clears the
    // output.
    void *object = reinterpret_cast<void *>(1);
    GUID driver{1, 2, 3, {4}};
    EXPECT_EQ(DirectDrawCreateEx(&driver, &object, IID_IDirectDraw7, nullptr), DDERR_INVALIDDIRECTDRAWGUID);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IUnknown, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(DirectDrawCreateEx(nullptr, nullptr, IID_IDirectDraw7, nullptr), DDERR_INVALIDPARAMS);

    ASSERT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), DD_OK);
    auto *draw = static_cast<IDirectDraw7 *>(object);
    void *unknown = nullptr;
    EXPECT_EQ(draw->QueryInterface(IID_IUnknown, &unknown), S_OK);
    // QueryInterface hands out the same address and adds a reference, so two releases are needed,
    // returning 1 and then 0.
    EXPECT_EQ(unknown, object);
    EXPECT_EQ(draw->Release(), 1u);
    EXPECT_EQ(draw->Release(), 0u);
}

} // namespace
