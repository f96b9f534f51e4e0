// What the desktop reports to the user area: pointer movements and buttons, keys, its
// focus and its close request. The SDL event pump calls these on the user-interface
// thread; layer tests call them to stand in for the desktop. Positions are screen
// (framebuffer) coordinates; they are kept on the screen and inside the clip.
#pragma once

#include "api/user.h"

namespace platform::user::desktop {

void PointerMoved(POINT screen);
// `button` is MK_LBUTTON, MK_RBUTTON or MK_MBUTTON.
void PointerButton(WORD button, bool down, POINT screen);
// The pointer left the desktop window.
void PointerLeft();
void KeyChanged(UINT virtualKey, bool down, bool repeat);
// The desktop gave the program its keyboard focus or took it away (another program
// became active): WM_ACTIVATEAPP and the rest, sent at once.
void FocusChanged(bool hasFocus);
// The layer shows a desktop window of its own beside the screen (the print dialog).
// While it is up, the desktop's focus going to it and coming back is no change of
// the program's activation, as with a dialog of the program on Windows.
void SetOwnDesktopWindowOpen(bool open);
// The desktop asks the program to close: WM_CLOSE is posted to the main window (the
// owner of the active window), or to the active window itself while the main window
// is disabled under a modal dialog, which then closes like with Escape.
void CloseRequested();
// The session ends (log-off, shut-down, the display gone), whatever is open: every
// top-level window gets WM_QUERYENDSESSION(0, 0), then WM_ENDSESSION(TRUE, 0), owners
// before the windows they own. An answer of FALSE cannot stop it. The caller ends the
// process afterwards, as Windows does once the last window has answered.
void SessionEnding();
// The desktop's close button or close key of the program's window (a window manager's
// Alt+F4): as on Windows, WM_SYSCOMMAND SC_CLOSE, posted to the same window.
void WindowCloseRequested();

} // namespace platform::user::desktop
