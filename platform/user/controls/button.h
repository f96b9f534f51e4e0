// The standard "button" class: push buttons drawn by the layer and owner-drawn buttons
// (BS_OWNERDRAW) that ask their parent to draw them with WM_DRAWITEM, with the actions,
// states and order of a real push button.
#pragma once

#include "win32.h"

namespace platform::controls {

// The class's window procedure.
LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
