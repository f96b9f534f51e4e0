// Printing the page on one sheet, as many copies as the user asks for. The constructor
// does the whole job: it takes the default printer's settings turned to landscape, lets
// the user choose a printer and the copies in the standard Print dialog and has the page
// view draw the page centred on the sheet at three quarters of the printable width.
// Nothing outlives the constructor.
#pragma once

#include "win32.h"

class COffScreenBufferView;

class CPrinter {
public:
    // Prints the view's page for the owner window as a job of that title; failures are
    // logged only, and cancelling the dialog prints nothing.
    CPrinter(HWND hOwner, const char *jobTitle, COffScreenBufferView &pageView);
    virtual ~CPrinter();
    CPrinter(const CPrinter &) = delete;
    CPrinter &operator=(const CPrinter &) = delete;

    // The device context of the printer the user chose in the Print dialog, starting from
    // the default printer in landscape; null without a default printer or after a cancel.
    HDC GetPrinterDC(HWND hOwner);

    // Places an image of the rectangle's size (right and bottom hold its width and height)
    // on a printable area of horzRes x vertRes device pixels: three quarters of the width,
    // proportions kept, centred both ways. The rectangle becomes (x, y, width, height).
    static void PlaceOnPaper(RECT &rect, int horzRes, int vertRes);

private:
    void PrintOn(HDC hDC, const char *jobTitle, COffScreenBufferView &pageView);

    PRINTDLGA m_pd;
    DOCINFOA m_di;
};
