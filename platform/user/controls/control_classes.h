// The window classes that the system provides to every program: "button" and the
// dialog class. They are registered before main runs (see control_classes.cpp).
#pragma once

namespace platform::controls {

// Registers the classes; later calls do nothing. Returns whether they are registered.
bool RegisterControlClasses();

} // namespace platform::controls
