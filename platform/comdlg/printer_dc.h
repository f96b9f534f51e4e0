// Printer device contexts: a white page the size of the chosen paper's printable area at
// the printer's resolution, drawn with the ordinary drawing calls and collected into a
// document by StartDocA ... EndDoc (declared in api/gdi_print.h).
#pragma once

#include "comdlg/printer_settings.h"

namespace platform::comdlg {

// A printer device context for the settings, in their orientation; DeleteDC releases it
// (dropping an unfinished document). Null when the printer is unknown or memory runs out.
HDC CreatePrinterDC(const PrinterSettings &settings);

} // namespace platform::comdlg
