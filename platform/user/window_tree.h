// The window tree of this process: the desktop at its root, top-level windows as its
// children, their child windows below them, each list front to back. It also hands
// out the window handles: each encodes the process that made it, so a handle of
// another running copy is recognised as such (see foreign_windows.h).
#pragma once

#include "user/window.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace platform::user {

struct Hit {
    Window *window = nullptr;
    int code = HTNOWHERE; // HTCLIENT, or HTERROR over a disabled top-level window
};

class WindowTree {
public:
    static WindowTree &Instance();

    // The desktop: the screen, always shown. It has no handle.
    Window &Desktop() { return m_desktop; }
    bool IsTopLevel(const Window *w) const { return w->parent == &m_desktop; }

    // A live window of this process, or null. Any handle of this process that is no
    // longer (or never was) a window gives null.
    Window *Find(HWND handle) const;
    // Whether the handle was made by another process (whether or not it is still alive).
    static bool IsForeign(HWND handle);
    static long ProcessOf(HWND handle);

    // A new window, not yet linked into the tree; null when every handle is in use.
    // The first one makes its thread the user-interface thread.
    Window *Allocate();
    // Whether the caller runs on the user-interface thread (or no window exists yet).
    bool OnOwnerThread() const;
    void Free(Window *w);

    // Links a window as the frontmost (top-level windows) or backmost (child windows,
    // as on Windows) of its siblings.
    void Link(Window *w, Window *parent);
    void Unlink(Window *w);
    // Places a window in its parent's list: after `after`, or frontmost when null,
    // or backmost. Top-level windows keep the topmost ones in front and their owned
    // windows in front of their owners. Returns whether the order changed.
    bool PlaceFront(Window *w);
    bool PlaceBack(Window *w);
    bool PlaceAfter(Window *w, Window *after);

    Window *TopLevelOf(Window *w);
    // Every window below `from` (itself excluded), parents before their children and
    // front windows before those behind.
    std::vector<Window *> Descendants(const Window *from) const;
    std::vector<Window *> TopLevelWindows() const { return m_desktop.children; }

    // Geometry in screen coordinates. A window's client area is its whole rectangle.
    POINT ClientOrigin(const Window *w) const;
    RECT ScreenRect(const Window *w) const;
    // Whether the window and all its ancestors are visible.
    bool IsShown(const Window *w) const;
    // What of the window shows on the screen: inside its ancestors, not under a
    // sibling of it or of an ancestor that lies in front, and, when asked, not under
    // its own children.
    Region VisibleRegion(const Window *w, bool excludeChildren) const;

    // The window under a screen point as the pointer finds it: hidden and disabled
    // child windows are passed over in favour of what lies behind them.
    Hit HitTest(POINT screen) const;

private:
    WindowTree();
    void RaiseOwned(Window *owner);

    Window m_desktop;
    std::vector<std::unique_ptr<Window>> m_slots;
    std::size_t m_nextSlot = 1;
    std::atomic<std::thread::id> m_owner{};
};

} // namespace platform::user
