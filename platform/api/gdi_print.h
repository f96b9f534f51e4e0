// Declarations of the printer-document calls (gdi32) of the Windows API subset (see win32.h).
#pragma once

#include "api/types.h"
