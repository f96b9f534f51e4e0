// Who holds the X keyboard focus, as the program's activation sees it: the screen's
// window, another window of this very process (GTK's print dialog), or anything else.
// A dialog of the program's own keeps the program active, as on Windows.
#pragma once

struct SDL_Window;

namespace platform::sdl {

enum class FocusHolder {
    Screen,    // the screen's window, or not an X11 desktop
    OwnWindow, // a top-level window of this process other than the screen's
    Other,     // another program, or no window at all
};

FocusHolder XFocusHolder(SDL_Window *screen);

} // namespace platform::sdl
