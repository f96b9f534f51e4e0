// Declarations of the user calls of the Windows API subset (see win32.h).
#pragma once

#include "api/types.h"

BOOL WINAPI DestroyWindow(HWND window);
