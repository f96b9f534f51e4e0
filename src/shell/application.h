// The application's main window: a full-screen pop-up, created with the application,
// and the switch of the display to 1024 x 768 at 32 bits, undone when it goes.
#pragma once

#include "shell/window_class.h"
#include "win32.h"

class CApplication : public CWindowClass {
public:
    // Registers the class (icons from the icon resource ids, no class cursor, the grey
    // stock brush), creates the window at (x, y) with the given size and style, shows it
    // with the show command and, unless it is a window on the desktop, switches the
    // display. The main window's WM_CREATE runs inside; when it refuses, getHWnd stays
    // null.
    CApplication(WNDPROC procedure, const char *className, const char *windowName, HINSTANCE instance,
                 int showCommand, int largeIcon, int smallIcon, int x, int y, int width, int height, DWORD style,
                 bool switchDisplay);
    // Restores the display mode.
    ~CApplication() override;

    HWND getHWnd() const { return m_hWnd; }

private:
    void SwitchDisplay();

    HINSTANCE m_hApplicationInstance;
    IDirectDraw7 *m_pDirectDraw = nullptr;
};
