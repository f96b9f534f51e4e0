// The child window in the middle of the album screen in which the page is shown and
// worked on; its messages go to the page view.
#pragma once

#include "shell/window_class.h"
#include "win32.h"

// Registers "ChildWindowTemplateClass" and creates the page window as a visible child
// of the main window; it places itself at (90, 90) with 844 x 588 on its first size
// notification.
class CPageWindow : public CWindowClass {
public:
    CPageWindow(HWND mainWindow, HINSTANCE instance);
};

// The page window's place in the main window, which covers the screen: the stickers'
// page of 844 x 588 between the four bars.
inline constexpr RECT kPagePlace{90, 90, 934, 678};
inline constexpr int kPageWidth = kPagePlace.right - kPagePlace.left;
inline constexpr int kPageHeight = kPagePlace.bottom - kPagePlace.top;

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
