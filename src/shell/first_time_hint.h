// The album's picture dialogs: the hints, each shown once per options file, and the
// dialogs of the commands.
#pragma once

#include "win32.h"

#include <cstdint>

// Shows a picture dialog over the owner. The page lets go of the mouse first: a sticker
// being carried stays where it is, so no click passes between the dialog and the page.
void ShowAlbumDialog(HWND owner, const char *background);

// Shows the hint dialog over the owner while its flag is set; then the flag goes to 0
// and the options are saved at once, so the hint never shows again.
void ShowHintOnce(HWND owner, std::int32_t &flag, const char *background);
