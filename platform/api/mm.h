// Declarations of the multimedia (winmm) calls of the Windows API subset (see win32.h).
#pragma once

#include "api/types.h"

// Milliseconds since the system started; the log's time stamps and the tests use it.
DWORD WINAPI timeGetTime();
