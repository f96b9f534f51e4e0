// Which top-level window is active, which window has the keyboard focus, and whether
// the program holds the desktop's focus (WM_ACTIVATEAPP). The messages and their order
// are those of Windows: deactivating sends WM_NCACTIVATE(0) and WM_ACTIVATE(0) to the
// old window, then WM_ACTIVATEAPP(0) to every top-level window, then takes the focus
// away; activating sends WM_ACTIVATEAPP(1) when the program was inactive, then
// WM_NCACTIVATE(1) and WM_ACTIVATE(1), whose default handling gives the window the focus.
#pragma once

#include "api/user.h"

namespace platform::user {

struct Window;

class Activation {
public:
    static Activation &Instance();

    HWND Active() const { return m_active; } // null while the program is inactive
    HWND Focus() const { return m_focus; }
    bool ProgramActive() const { return m_programActive; }

    // Makes a top-level window (or nothing) the active window. While another program
    // of the desktop has the focus this only remembers the window, for when the focus
    // comes back, and returns false.
    bool Activate(HWND top, WORD how);
    // SetFocus as documented: disabled or minimised windows refuse the focus, and the
    // window's top-level window is activated first. Returns the previous focus window.
    HWND SetFocus(HWND window);
    // Moves the focus with WM_KILLFOCUS and WM_SETFOCUS and nothing else.
    HWND MoveFocus(HWND window);

    // A top-level window is hidden or destroyed: if it was the active one, its owner
    // or else the frontmost visible enabled top-level window takes over, or nothing.
    void ActivateOther(HWND leaving);
    // The desktop gave the program its focus or took it away; ignored while a desktop
    // window of the layer's own is open.
    void DesktopFocusChanged(bool hasFocus);
    void SetOwnDesktopWindowOpen(bool open) { m_ownDesktopWindow = open; }
    // SetForegroundWindow: the desktop is asked for its focus, which is taken as given.
    void ClaimDesktopFocus() { m_desktopFocus = true; }
    void Forget(HWND window);

private:
    HWND m_active = nullptr;
    HWND m_focus = nullptr;
    HWND m_lastActive = nullptr; // to reactivate when the desktop's focus comes back
    bool m_programActive = false;
    bool m_desktopFocus = true;
    bool m_ownDesktopWindow = false;
};

} // namespace platform::user
