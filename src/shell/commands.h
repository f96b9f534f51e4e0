// The commands of the buttons and the keys that send the same commands.
#pragma once

#include "win32.h"

// Runs the command of a control id. Returns 1 for every command but Quit, 0 for Quit
// and for ids that are no command.
LRESULT DispatchCommand(HWND mainWindow, int id, int notification);

// The keyboard shortcuts: Return and Space on the start screen, the command keys once
// the album screen has been painted.
void HandleKeyDown(HWND mainWindow, WPARAM key);
