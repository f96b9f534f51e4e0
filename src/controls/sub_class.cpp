#include "controls/sub_class.h"

#include "diag/assertion.h"
#include "shell/app_objects.h"
#include "shell/cursor_set.h"
#include "shell/main_screen.h"

namespace {

// The text of the assertion box names the check as its source states it.
constexpr const char *kSourceName = "SubClass";
constexpr unsigned kOldProcedureCheckLine = 66;

// Button positions arrive as unsigned 16-bit values, so positions left of or above the
// button (sent while the button holds the capture) count as outside.
bool Inside(LPARAM lParam, unsigned width, unsigned height)
{
    return LOWORD(lParam) <= width && HIWORD(lParam) <= height;
}

// Every kind shows the arrow over its button, whatever tool is active on the page, and
// keeps WM_SETCURSOR from its parent.
bool ShowArrow(UINT message)
{
    if (message != WM_SETCURSOR)
        return false;
    g_cursorSet.SetArrow();
    return true;
}

void Repaint(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
}

// The command and tab kinds: `held` is 1 from a left press on the button and while the
// pointer moves inside it with the left button down, 0 while it moves outside.
void TrackHeld(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned width, unsigned height,
               int &held)
{
    if (message == WM_LBUTTONDOWN) {
        held = 1;
        Repaint(window);
    } else if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) != 0) {
        held = Inside(lParam, width, height) ? 1 : 0;
        Repaint(window);
    }
}

} // namespace

template <class Kind>
Kind *CSubClass<Kind>::FromWindow(HWND window)
{
    const auto &windows = Windows();
    const auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second;
}

template <class Kind>
BOOL CSubClass<Kind>::Install(HWND window, WNDPROC procedure)
{
    m_hWnd = window;
    m_pOldWndProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    Windows()[window] = static_cast<Kind *>(this);
    return TRUE;
}

template <class Kind>
BOOL CSubClass<Kind>::Remove()
{
    if (m_hWnd == nullptr)
        return TRUE;
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOldWndProc));
    Windows().erase(m_hWnd);
    m_hWnd = nullptr;
    m_pOldWndProc = nullptr;
    return TRUE;
}

template <class Kind>
LRESULT CSubClass<Kind>::CallOldWndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pOldWndProc == nullptr) {
        AssertionFailed("m_pOldWndProc", kSourceName, kOldProcedureCheckLine);
        // There is no procedure to call; a null one answers 0, as the system's own call does.
        return 0;
    }
    return CallWindowProcA(m_pOldWndProc, m_hWnd, message, wParam, lParam);
}

template <class Kind>
LRESULT CSubClass<Kind>::PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Kind *object = FromWindow(window);
    if (object == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    const LRESULT result = object->CallOldWndProc(message, wParam, lParam);
    // A destroyed button leaves its kind at once, so that its handle, which the system
    // may give to a later window, is never written to again.
    if (message == WM_NCDESTROY)
        object->Remove();
    return result;
}

template class CSubClass<CStartButton>;
template class CSubClass<CCommandButton>;
template class CSubClass<CTabButton>;
template class CSubClass<CPaletteButton>;

BOOL CStartButton::Subclass(HWND window)
{
    return window != nullptr ? Install(window, StartButtonProc) : Remove();
}

BOOL CCommandButton::Subclass(HWND window)
{
    return window != nullptr ? Install(window, CommandButtonProc) : Remove();
}

BOOL CTabButton::Subclass(HWND window)
{
    return window != nullptr ? Install(window, TabButtonProc) : Remove();
}

BOOL CPaletteButton::Subclass(HWND window)
{
    return window != nullptr ? Install(window, PaletteButtonProc) : Remove();
}

LRESULT CALLBACK CStartButton::StartButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ShowArrow(message))
        return 0;
    return PassOn(window, message, wParam, lParam);
}

LRESULT CALLBACK CCommandButton::CommandButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ShowArrow(message))
        return 0;
    TrackHeld(window, message, wParam, lParam, 64, 60, g_mainScreen.toolHeld);
    return PassOn(window, message, wParam, lParam);
}

LRESULT CALLBACK CTabButton::TabButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ShowArrow(message))
        return 0;
    TrackHeld(window, message, wParam, lParam, 60, 65, g_mainScreen.tabHeld);
    return PassOn(window, message, wParam, lParam);
}

LRESULT CALLBACK CPaletteButton::PaletteButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    constexpr unsigned kSize = 60;
    CPaletteButton *self = FromWindow(window);
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);

    // The look is set before the message is passed on, so the redraw that the button
    // makes when pressed or released already shows it.
    if (ShowArrow(message))
        return 0;
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_DRAWITEM:
        if (g_pCurrentScreen != nullptr)
            g_pCurrentScreen->DrawPaletteItem(reinterpret_cast<const DRAWITEMSTRUCT *>(lParam),
                                              static_cast<int>(wParam), self->GetLook());
        break;
    case WM_MOUSEMOVE:
        if (!Inside(lParam, kSize, kSize)) {
            SendMessageA(window, WM_MOUSELEAVE, 0, 0);
        } else if (self->m_tracking == 0) {
            self->m_look = static_cast<int>((wParam & MK_LBUTTON) != 0 ? Look::Pressed : Look::Hover);
            TRACKMOUSEEVENT leave{};
            leave.cbSize = sizeof(leave);
            leave.dwFlags = TME_LEAVE;
            leave.hwndTrack = window;
            leave.dwHoverTime = 1;
            self->m_tracking = TrackMouseEvent(&leave);
            Repaint(window);
        }
        break;
    case WM_LBUTTONDOWN:
        self->m_look = static_cast<int>(Look::Pressed);
        break;
    case WM_LBUTTONUP:
        self->m_look = static_cast<int>(Inside(lParam, kSize, kSize) ? Look::Chosen : Look::Normal);
        break;
    case WM_MOUSELEAVE:
        self->m_tracking = 0;
        self->m_look = static_cast<int>(Look::Normal);
        Repaint(window);
        break;
    default:
        break;
    }
    return PassOn(window, message, wParam, lParam);
}
