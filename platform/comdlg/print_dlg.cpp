// PrintDlgA and CommDlgExtendedError.
#include "api/comdlg.h"
#include "api/gdi.h"
#include "api/kernel.h"
#include "comdlg/file_printer.h"
#include "comdlg/print_dialog.h"
#include "comdlg/print_queues.h"
#include "comdlg/printer_dc.h"

#include <ctime>

namespace {

using namespace platform::comdlg;

thread_local DWORD t_lastError = 0;

// The spooler's default printer, else the file printer: like Windows with its PDF
// printer, the layer always has a default printer.
PrinterSettings DefaultPrinterOrFile() {
    if (auto queue = DefaultPrinter())
        return *queue;
    return FilePrinter(std::time(nullptr));
}

BOOL Fail(DWORD error) {
    t_lastError = error;
    return FALSE;
}

// Fills in the device context the flags ask for; false when it cannot be made.
bool ReturnDC(PRINTDLGA &pd, const PrinterSettings &settings) {
    if (!(pd.Flags & (PD_RETURNDC | PD_RETURNIC)))
        return true;
    pd.hDC = CreatePrinterDC(settings);
    return pd.hDC != nullptr;
}

BOOL ReturnDefault(PRINTDLGA &pd) {
    if (pd.hDevMode || pd.hDevNames)
        return Fail(PDERR_RETDEFFAILURE);
    const PrinterSettings settings = DefaultPrinterOrFile();
    HGLOBAL devMode = nullptr, devNames = nullptr;
    if (!StoreSettings(settings, devMode, devNames)) {
        if (devMode)
            GlobalFree(devMode);
        return Fail(CDERR_MEMALLOCFAILURE);
    }
    if (!ReturnDC(pd, settings)) {
        GlobalFree(devMode);
        GlobalFree(devNames);
        return Fail(PDERR_CREATEICFAILURE);
    }
    pd.hDevMode = devMode;
    pd.hDevNames = devNames;
    return TRUE;
}

BOOL ShowDialog(PRINTDLGA &pd) {
    std::optional<PrinterSettings> initial;
    if (pd.hDevMode || pd.hDevNames) {
        initial = ReadSettings(pd.hDevMode, pd.hDevNames);
        if (!initial)
            return Fail(PDERR_DNDMMISMATCH);
    } else {
        initial = DefaultPrinterOrFile();
    }

    PrinterSettings chosen;
    switch (ShowPrintDialog(pd.hwndOwner, pd.Flags, *initial, chosen)) {
    case DialogOutcome::Cancelled:
        return Fail(0);
    case DialogOutcome::Unavailable:
        return Fail(CDERR_INITIALIZATION);
    case DialogOutcome::Chosen:
        break;
    }
    // A print queue makes the copies itself when the application lets it (the count stays
    // in the device mode); otherwise, and always for a file, the application prints the
    // sheet nCopies times.
    const int copies = chosen.copies;
    const bool printerCopies = (pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) && chosen.outputFile.empty();
    if (!printerCopies)
        chosen.copies = 1;
    if (!StoreSettings(chosen, pd.hDevMode, pd.hDevNames))
        return Fail(CDERR_MEMALLOCFAILURE);
    pd.nCopies = static_cast<WORD>(printerCopies ? 1 : copies);
    if (!ReturnDC(pd, chosen))
        return Fail(PDERR_CREATEICFAILURE);
    return TRUE;
}

} // namespace

BOOL WINAPI PrintDlgA(LPPRINTDLGA ppd) {
    t_lastError = 0;
    if (!ppd)
        return Fail(CDERR_INITIALIZATION);
    if (ppd->lStructSize != sizeof(PRINTDLGA))
        return Fail(CDERR_STRUCTSIZE);
    ppd->hDC = nullptr;
    return ppd->Flags & PD_RETURNDEFAULT ? ReturnDefault(*ppd) : ShowDialog(*ppd);
}

DWORD WINAPI CommDlgExtendedError() { return t_lastError; }
