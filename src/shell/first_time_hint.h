// The first-time hints: each bitmap dialog is shown once per options file.
#pragma once

#include "win32.h"

#include <cstdint>

// Shows the hint dialog over the owner while its flag is set; then the flag goes to 0
// and the options are saved at once, so the hint never shows again.
void ShowHintOnce(HWND owner, std::int32_t &flag, const char *background);
