#include "print_request.h"

#include "comdlg/printer_settings.h"

PRINTDLGA FileRequest(const std::filesystem::path &file, DWORD flags) {
    platform::comdlg::PrinterSettings initial;
    initial.device = "Print to File";
    initial.outputFile = file.string();
    initial.orientation = DMORIENT_LANDSCAPE;
    initial.paper = *platform::comdlg::PaperOfCode(DMPAPER_A4);
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = flags;
    pd.hDevMode = platform::comdlg::MakeDevModeBlock(initial);
    pd.hDevNames = platform::comdlg::MakeDevNamesBlock(initial);
    return pd;
}

void FreeBlocks(PRINTDLGA &pd) {
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}
