// The caller's side of a Print dialog test: a request preset with settings blocks, and
// what it prints.
#pragma once

#include "win32.h"

#include <filesystem>

// A request for the dialog preset to GTK's own file printer, printing into the file in
// landscape on A4, with the flags given.
PRINTDLGA FileRequest(const std::filesystem::path &file, DWORD flags);

// Frees the settings blocks the request holds (the preset ones or the dialog's).
void FreeBlocks(PRINTDLGA &pd);

// Stretches one red pixel over the rectangle; StretchDIBits' result.
int StretchRedPixel(HDC dc, int x, int y, int width, int height);
