// The desktop's standard print dialog (GTK), shown above the album and modal to it.
#pragma once

#include "comdlg/printer_settings.h"

namespace platform::comdlg {

enum class DialogOutcome {
    Chosen,      // the user pressed Print
    Cancelled,   // the user closed or cancelled the dialog
    Unavailable, // no dialog could be shown (no display)
};

// Shows the dialog preset to `initial` with `owner` disabled meanwhile, and keeps the
// layer's windows alive while it waits. On Chosen, `chosen` holds the printer, paper,
// orientation and copies the user picked.
DialogOutcome ShowPrintDialog(HWND owner, const PrinterSettings &initial, PrinterSettings &chosen);

} // namespace platform::comdlg
