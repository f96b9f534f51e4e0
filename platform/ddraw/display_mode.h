// The display mode that DirectDraw sets, as the screen sees it: SetDisplayMode asks for
// full screen and RestoreDisplayMode (or releasing the object) gives it up again.
#pragma once

#include <functional>

namespace platform::ddraw {

// Whether the album's display mode is set now.
bool FullScreenRequested();

// The screen's switch into and out of full screen. The screen installs it once its
// window exists; it is called at once with the current state and then at each change.
void SetFullScreenHandler(std::function<void(bool fullScreen)> handler);

} // namespace platform::ddraw
