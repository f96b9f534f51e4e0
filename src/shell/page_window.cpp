#include "shell/page_window.h"

#include "shell/anim_view.h"
#include "shell/app_objects.h"
#include "shell/button_rows.h"
#include "shell/cursor_set.h"
#include "shell/main_screen.h"

namespace {

// Pointer positions in the page are signed: a captured pointer may be left of or above it.
int PointerX(LPARAM lParam)
{
    return static_cast<SHORT>(LOWORD(lParam));
}

int PointerY(LPARAM lParam)
{
    return static_cast<SHORT>(HIWORD(lParam));
}

// Keeps the page window at its place. The move itself sends a size notification, so a
// window already in place is left alone.
void Place(HWND window)
{
    RECT now{};
    GetWindowRect(window, &now);
    POINT at{now.left, now.top};
    ScreenToClient(GetParent(window), &at);
    const bool placed = at.x == kPagePlace.left && at.y == kPagePlace.top && now.right - now.left == kPageWidth &&
                        now.bottom - now.top == kPageHeight;
    if (!placed)
        MoveWindow(window, kPagePlace.left, kPagePlace.top, kPageWidth, kPageHeight, TRUE);
}

} // namespace

CPageWindow::CPageWindow(HWND mainWindow, HINSTANCE instance)
    : CWindowClass(PageWindowProc, "ChildWindowTemplateClass", "", instance)
{
    // The page window sets its cursor itself, so the class cursor never shows.
    m_windowClass.hCursor = LoadCursorA(nullptr, IDC_HELP);
    m_style = WS_CHILD | WS_VISIBLE;
    m_x = 0;
    m_y = 0;
    m_width = 0;
    m_height = 0;
    m_hParent = mainWindow;
    Register();
    Create();
}

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto keys = static_cast<UINT>(wParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        g_animView.RepaintPage(window);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        g_cursorSet.ApplyCursor();
        return 0;
    case WM_SIZE:
        Place(window);
        return 0;
    case WM_LBUTTONDOWN:
        g_mainScreen.ClearSelection();
        g_animView.OnLButtonDown(window, keys, PointerX(lParam), PointerY(lParam));
        g_mainScreen.LatchTool(kNone);
        return 0;
    case WM_LBUTTONUP:
        g_mainScreen.LatchTool(kNone);
        g_mainScreen.ClearSelection();
        g_animView.OnLButtonUp(window, keys, PointerX(lParam), PointerY(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        g_animView.OnCaptureChanged(window);
        return 0;
    case WM_RBUTTONDOWN:
        g_animView.OnRButtonDown(window, keys, PointerX(lParam), PointerY(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (GetFocus() != window)
            SetFocus(GetParent(window));
        g_animView.OnMouseMove(window, keys, PointerX(lParam), PointerY(lParam));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
