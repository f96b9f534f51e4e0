/*
 * Builds a print request preset with settings blocks for a landscape A4 sheet printed into a file,
 * frees those blocks again, and stretches a single red pixel that a test can find on the printed
 * page.
 */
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

int StretchRedPixel(HDC dc, int x, int y, int width, int height) {
    BITMAPINFO red{};
    red.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    red.bmiHeader.biWidth = red.bmiHeader.biHeight = 1;
    red.bmiHeader.biPlanes = 1;
    red.bmiHeader.biBitCount = 24;
    // Blue comes first, so red's 255 stands third; the fourth byte pads the row to four bytes.
    const BYTE pixel[4] = {0, 0, 255, 0};
    return StretchDIBits(dc, x, y, width, height, 0, 0, 1, 1, pixel, &red, DIB_RGB_COLORS, SRCCOPY);
}
