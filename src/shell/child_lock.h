// The child lock (the --child-lock switch): a child cannot leave the album. The Quit
// button and the Q key do nothing, nor does the close request of Alt+F4 or of the
// window's frame; the C key does not clear the page (the Clear button still does); the
// pointer is held inside the album while it is active, and the keys that switch to
// other programs or open the system's menus (the Windows keys, Alt+Tab, Alt+Esc,
// Ctrl+Esc) are kept from the system. A parent quits with Ctrl+Shift+Q, a chord a
// child will not hit. The end of the session is not a close request and still ends
// the album.
#pragma once

#include "win32.h"

class CChildLock {
public:
    static bool IsOn();

    // WM_KEYDOWN, before any shortcut: true when the key is taken here, either as the
    // parents' chord, which closes the main window, or as a key the lock keeps from a
    // child (Q, C).
    static bool TakeKey(HWND mainWindow, WPARAM key);
    // True for the commands the lock refuses (Quit).
    static bool RefusesCommand(int id);
    // True for the system commands the lock refuses (SC_CLOSE).
    static bool RefusesSysCommand(WPARAM command);

    // The pointer's area outside a drag: the album's main window while the lock is on
    // and the album is active, else the whole screen. Set at start, where a drag ends
    // its own clip, and on every activation change.
    static void SetPointerArea();

    // With the lock on, installs the low-level keyboard hook that keeps the switching
    // keys from the system while the album is active; ReleaseKeyboard removes it.
    static void HoldKeyboard(HINSTANCE instance);
    static void ReleaseKeyboard();

private:
    static LRESULT CALLBACK KeepSwitchingKeys(int code, WPARAM wParam, LPARAM lParam);

    static HHOOK s_keyboardHook;
};
