#include "user/controls/control_classes.h"

#include "win32.h"

#include "user/controls/button.h"
#include "user/controls/dialog.h"

namespace platform::controls {

bool RegisterControlClasses()
{
    static const bool registered = [] {
        WNDCLASSEXA button{};
        button.cbSize = sizeof(button);
        button.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        button.lpfnWndProc = ButtonProc;
        button.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        button.lpszClassName = "button";

        WNDCLASSEXA dialog{};
        dialog.cbSize = sizeof(dialog);
        dialog.style = CS_GLOBALCLASS;
        dialog.lpfnWndProc = DefDlgProcA;
        // DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER.
        dialog.cbWndExtra = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));
        dialog.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        dialog.lpszClassName = kDialogClassName;
        return RegisterClassExA(&button) != 0 && RegisterClassExA(&dialog) != 0;
    }();
    return registered;
}

} // namespace platform::controls

// The system's classes exist before the program starts, as on Windows: the layer's link
// options keep this object, with its initialiser, in every program that links the layer.
extern "C" const bool vellumora_system_classes = platform::controls::RegisterControlClasses();
