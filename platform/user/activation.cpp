/*
 * Keeps the program's active window and keyboard focus, and sends the messages that go with each
 * change. Activate and MoveFocus do the sending; the other calls choose a window and end up in one
 * of them, except Forget, which only clears handles. A message handler may destroy windows or
 * change the activation again, so state is stored before sending and handles are looked up anew
 * afterwards.
 */
#include "user/activation.h"

#include "user/painting.h"
#include "user/window_tree.h"
#include "win32.h"

namespace platform::user {

namespace {

// The owner of the leaving window is preferred; otherwise the first usable window in the tree's
// order is taken, or null if there is none.
Window *NextToActivate(HWND leaving)
{
    auto &tree = WindowTree::Instance();
    auto usable = [&](Window *w) {
        return w != nullptr && w->handle != leaving && !w->destroying && w->Visible() && w->Enabled();
    };
    Window *left = tree.Find(leaving);
    if (left != nullptr && usable(left->owner))
        return left->owner;
    for (Window *top : tree.TopLevelWindows())
        if (usable(top))
            return top;
    return nullptr;
}

} // namespace

Activation &Activation::Instance()
{
    static Activation activation;
    return activation;
}

bool Activation::Activate(HWND top, WORD how)
{
    auto &tree = WindowTree::Instance();
    if (top != nullptr && !m_desktopFocus) {
        m_lastActive = top;
        return false;
    }
    const HWND previous = m_active;
    // Both parts are needed: after Forget the active window is null while the program still counts
    // as active, and Activate(nullptr) must then still send WM_ACTIVATEAPP and drop the focus.
    if (previous == top && m_programActive == (top != nullptr))
        return true;
    // Set before any message goes out, so that a handler that activates another window shows up
    // below as m_active != top.
    m_active = top;
    if (top != nullptr)
        m_lastActive = top;
    if (previous != nullptr && previous != top && tree.Find(previous) != nullptr) {
        SendMessageA(previous, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(top));
        if (tree.Find(previous) != nullptr)
            SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(previous)),
                         reinterpret_cast<LPARAM>(top));
    }
    if (Window *w = tree.Find(top)) {
        // The active window comes in front of the others.
        if (tree.PlaceFront(w)) {
            Painting::Instance().InvalidateScreenArea(Region(tree.ScreenRect(w)), w, nullptr);
            Painting::Instance().RefreshPlacements();
        }
    }
    const bool programActive = top != nullptr;
    if (programActive != m_programActive) {
        m_programActive = programActive;
        // Handles are copied first because a handler may create or destroy windows while the
        // messages go round.
        std::vector<HWND> tops;
        for (Window *t : tree.TopLevelWindows())
            tops.push_back(t->handle);
        for (HWND t : tops)
            if (tree.Find(t) != nullptr)
                SendMessageA(t, WM_ACTIVATEAPP, programActive ? TRUE : FALSE, 0);
    }
    if (top == nullptr) {
        MoveFocus(nullptr);
        return true;
    }
    // A handler above activated something else or destroyed the window; that later change stands.
    if (m_active != top || tree.Find(top) == nullptr)
        return false;
    SendMessageA(top, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(previous));
    if (m_active == top && tree.Find(top) != nullptr)
        SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(top)), reinterpret_cast<LPARAM>(previous));
    // The focus belongs inside the active window even if WM_ACTIVATE was handled
    // without the default.
    if (m_active == top) {
        Window *focus = tree.Find(m_focus);
        Window *w = tree.Find(top);
        // A handler that already put the focus on a child of this window keeps its choice.
        if (w != nullptr && w->Enabled() && (focus == nullptr || tree.TopLevelOf(focus) != w))
            MoveFocus(top);
    }
    return m_active == top;
}

HWND Activation::SetFocus(HWND window)
{
    auto &tree = WindowTree::Instance();
    if (window != nullptr) {
        Window *w = tree.Find(window);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (window == m_focus)
            return m_focus;
        // The walk starts at the window itself, so a child of a disabled or minimised parent is
        // refused too.
        for (Window *a = w; a != nullptr && a != &tree.Desktop(); a = a->parent)
            if (!a->Enabled() || (a->style & WS_MINIMIZE))
                return nullptr;
        Window *top = tree.TopLevelOf(w);
        if (top->handle != m_active) {
            if (!Activate(top->handle, WA_ACTIVE) || tree.Find(window) == nullptr || m_active != top->handle)
                return nullptr;
        }
    }
    return MoveFocus(window);
}

HWND Activation::MoveFocus(HWND window)
{
    auto &tree = WindowTree::Instance();
    const HWND previous = m_focus;
    if (previous == window)
        return previous;
    // Stored before WM_KILLFOCUS, so GetFocus in that handler already gives the new window; if the
    // handler moves the focus on, the check below drops the outdated WM_SETFOCUS.
    m_focus = window;
    if (previous != nullptr && tree.Find(previous) != nullptr)
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr && m_focus == window && tree.Find(window) != nullptr)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

void Activation::ActivateOther(HWND leaving)
{
    // Cleared even when the window is not active, or the desktop's returning focus would bring it
    // back.
    if (m_lastActive == leaving)
        m_lastActive = nullptr;
    if (m_active != leaving)
        return;
    Window *next = NextToActivate(leaving);
    Activate(next != nullptr ? next->handle : nullptr, WA_ACTIVE);
}

void Activation::DesktopFocusChanged(bool hasFocus)
{
    // After ClaimDesktopFocus the desktop focus is already true while the program may be inactive,
    // so a gain is skipped only when both agree.
    if (m_ownDesktopWindow || (hasFocus == m_desktopFocus && hasFocus == m_programActive))
        return;
    if (!hasFocus) {
        const HWND active = m_active;
        Activate(nullptr, WA_INACTIVE);
        m_lastActive = active;
        m_desktopFocus = false;
        return;
    }
    // Must come before Activate, which otherwise only remembers the window.
    m_desktopFocus = true;
    auto &tree = WindowTree::Instance();
    Window *again = tree.Find(m_lastActive);
    if (again == nullptr || again->destroying)
        again = NextToActivate(nullptr);
    if (again != nullptr)
        Activate(again->handle, WA_ACTIVE);
}

// Sends nothing and leaves m_programActive alone.
void Activation::Forget(HWND window)
{
    if (m_focus == window)
        m_focus = nullptr;
    if (m_active == window)
        m_active = nullptr;
    if (m_lastActive == window)
        m_lastActive = nullptr;
}

} // namespace platform::user

using platform::user::Activation;
using platform::user::WindowTree;

HWND WINAPI SetFocus(HWND window)
{
    return Activation::Instance().SetFocus(window);
}

HWND WINAPI GetFocus()
{
    return Activation::Instance().Focus();
}

HWND WINAPI GetActiveWindow()
{
    return Activation::Instance().Active();
}

HWND WINAPI GetForegroundWindow()
{
    return Activation::Instance().Active();
}

HWND WINAPI SetActiveWindow(HWND window)
{
    auto &tree = WindowTree::Instance();
    platform::user::Window *w = tree.Find(window);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto &activation = Activation::Instance();
    // Read before activating, and returned even if Activate refuses.
    const HWND previous = activation.Active();
    activation.Activate(tree.TopLevelOf(w)->handle, WA_ACTIVE);
    return previous;
}
