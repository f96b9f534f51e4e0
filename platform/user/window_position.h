// Moving, sizing, reordering, showing and hiding a window (SetWindowPos's work) with
// the messages of Windows: WM_WINDOWPOSCHANGING before, WM_WINDOWPOSCHANGED after
// (whose default handling sends WM_MOVE and WM_SIZE). What the window uncovers is
// invalidated in the windows behind it; the window itself is repainted where it now
// shows, since the framebuffer keeps no copy of its old pixels.
#pragma once

#include "api/user.h"

namespace platform::user {

struct Window;

BOOL PositionWindow(Window *w, HWND insertAfter, int x, int y, int width, int height, UINT flags);

} // namespace platform::user
