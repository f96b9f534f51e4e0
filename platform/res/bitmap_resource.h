// LoadImageA of an RT_BITMAP resource: a packed DIB (header, colour table, pixels).
#pragma once

#include "api/types.h"

namespace platform::res {

// A DIB section holding the named bitmap of the executable, or null with the last
// error set. Without LR_CREATEDIBSECTION Windows would make a device-dependent bitmap;
// this layer's device bitmaps and DIB sections draw alike, so both give a DIB section.
HANDLE LoadBitmapResource(LPCSTR name, UINT flags);

} // namespace platform::res
