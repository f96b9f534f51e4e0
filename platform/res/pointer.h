// The pointer's shape and its show counter, mirrored onto the desktop's pointer.
#pragma once

namespace platform::res {

// Puts the current shape and visibility on the desktop's pointer again; the screen
// calls it once its window exists, since SDL keeps no pointer state before that.
void ReapplyPointer();

} // namespace platform::res
