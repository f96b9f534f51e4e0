// Declarations of the ddraw calls of the Windows API subset (see win32.h).
#pragma once

#include "api/types.h"
