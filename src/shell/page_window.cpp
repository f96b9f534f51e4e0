#include "shell/page_window.h"

#include "shell/anim_view.h"
#include "shell/app_objects.h"
#include "shell/button_rows.h"
#include "shell/cursor_set.h"
#include "shell/main_screen.h"

namespace {

constexpr RECT kPagePlace{90, 90, 90 + 844, 90 + 588};

// Pointer positions in the page are signed: a captured pointer may be left of or above it.
int PointerX(LPARAM lParam)
{
    return static_cast<SHORT>(LOWORD(lParam));
}

int PointerY(LPARAM lParam)
{
    return static_cast<SHORT>(HIWORD(lParam));
}

// Keeps the page window at its place in the main window's client area.
void Place(HWND window)
{
    RECT now{};
    GetWindowRect(window, &now);
    POINT topLeft{now.left, now.top};
    ScreenToClient(GetParent(window), &topLeft);
    if (topLeft.x == kPagePlace.left && topLeft.y == kPagePlace.top && now.right - now.left == 844 &&
        now.bottom - now.top == 588)
        return;
    MoveWindow(window, kPagePlace.left, kPagePlace.top, 844, 588, TRUE);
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
