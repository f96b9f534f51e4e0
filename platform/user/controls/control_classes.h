// The window classes that the system provides to every program: "button" and the
// dialog class. The layer registers them once, before the program makes windows.
#pragma once

namespace platform::controls {

// Registers the classes; later calls do nothing. Returns whether they are registered.
bool RegisterControlClasses();

} // namespace platform::controls
