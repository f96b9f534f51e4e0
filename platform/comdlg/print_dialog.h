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
// layer's windows alive while it waits. The PrintDlgA flags say which choices it offers:
// no page range with PD_NOPAGENUMS, no selection with PD_NOSELECTION, and copies of a file
// only when the application prints them (no PD_USEDEVMODECOPIESANDCOLLATE). On Chosen,
// `chosen` holds the printer, paper, orientation and copies the user picked.
DialogOutcome ShowPrintDialog(HWND owner, DWORD flags, const PrinterSettings &initial, PrinterSettings &chosen);

} // namespace platform::comdlg
