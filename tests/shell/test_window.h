// Windows of the tests' own classes: a class is registered the first time its name is
// used, then windows of it are made with the given style, place and parent.
#pragma once

#include "win32.h"

// Null where the system makes no windows (Wine without a display).
HWND CreateTestWindow(const char *className, WNDPROC procedure, DWORD style, int x, int y, int width, int height,
                      HWND parent = nullptr);
