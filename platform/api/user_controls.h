// Declarations of the user_controls calls of the Windows API subset (see win32.h).
#pragma once

#include "api/types.h"

// Message boxes. The layer draws the box in its own screen, above the album.
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ICONERROR 0x00000010u
#define MB_ICONHAND MB_ICONERROR
#define MB_ICONWARNING 0x00000030u
#define MB_ICONEXCLAMATION MB_ICONWARNING
#define MB_TASKMODAL 0x00002000u
#define IDOK 1
#define IDCANCEL 2
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL WINAPI MessageBeep(UINT type);
