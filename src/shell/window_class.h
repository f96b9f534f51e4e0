// The registration record of a window class together with the arguments of the
// window's creation, and the window once it is created.
#pragma once

#include "win32.h"

class CWindowClass {
public:
    // A class of the given procedure and name: redrawn on resize, the white stock brush,
    // no icon, no cursor; an overlapped, maximised window at a position and size of the
    // system's choice.
    CWindowClass(WNDPROC procedure, const char *className, const char *windowName, HINSTANCE instance);
    virtual ~CWindowClass() = default;
    CWindowClass(const CWindowClass &) = delete;
    CWindowClass &operator=(const CWindowClass &) = delete;

    ATOM Register();
    // Creates the window from the creation arguments and keeps its handle (null on failure).
    HWND Create();
    HWND GetHandle() const { return m_hWnd; }

protected:
    WNDCLASSEXA m_windowClass{};

    DWORD m_exStyle = 0;
    const char *m_className;
    const char *m_windowName;
    DWORD m_style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE;
    int m_x = CW_USEDEFAULT;
    int m_y = CW_USEDEFAULT;
    int m_width = CW_USEDEFAULT;
    int m_height = CW_USEDEFAULT;
    HWND m_hParent = nullptr;
    HMENU m_hMenu = nullptr;
    HINSTANCE m_hInstance;
    LPVOID m_pParam = nullptr;

    HWND m_hWnd = nullptr;
};
