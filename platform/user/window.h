// One window of this process: its place in the window tree and its state.
#pragma once

#include "api/user.h"
#include "user/region.h"

#include <string>
#include <vector>

namespace platform::user {

struct WindowClass;

struct Window {
    HWND handle = nullptr;
    WindowClass *windowClass = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // Top-level windows have the desktop as their parent and maybe an owner.
    Window *parent = nullptr;
    Window *owner = nullptr;
    std::vector<Window *> children; // front to back
    RECT rect{};                    // in the parent's client area (the screen for top-level windows)
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra; // the class's cbWndExtra bytes
    std::string text;
    Region update; // client coordinates
    bool erase = false;
    bool destroying = false;

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
    RECT ClientRect() const { return RECT{0, 0, Width(), Height()}; }
};

} // namespace platform::user
