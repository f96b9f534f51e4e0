// An idle pass of the album's message loop (an empty PeekMessageA, then a short Sleep)
// runs a hundred times a second for as long as the album is open: it must not allocate.
#include "win32.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void *operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(IdlePass, AnIdlePassOfTheMessageLoopAllocatesNothing)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WNDCLASSEXA c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "idle";
    RegisterClassExA(&c);
    HWND main = CreateWindowExA(0, "idle", "main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(CreateWindowExA(0, "idle", "", WS_CHILD | WS_VISIBLE, 90 * i, 0, 60, 60, main, nullptr, nullptr,
                                  nullptr),
                  nullptr);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    Sleep(1);

    const long before = g_allocations.load();
    for (int pass = 0; pass < 100; ++pass) {
        ASSERT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
        Sleep(1);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
}

} // namespace
