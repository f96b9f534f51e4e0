// Dialog windows: the dialog class "#32770", whose window procedure DefDlgProcA calls
// the application's dialog procedure and does the default handling; modal dialogs from
// in-memory templates; the dialog keys.
#pragma once

#include "win32.h"

namespace platform::controls {

// The class of dialogs whose template names no class of its own.
inline constexpr const char *kDialogClassName = "#32770";

// Whether `window` is a dialog made by DialogBoxIndirectParamA and not yet destroyed.
bool IsDialog(HWND window);

} // namespace platform::controls
