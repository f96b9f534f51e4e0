#include "print/printer.h"

#include "diag/log.h"
#include "imaging/off_screen_buffer_view.h"

#include <cstring>

CPrinter::CPrinter(HWND hOwner, const char *jobTitle, COffScreenBufferView &pageView)
{
    std::memset(&m_pd, 0, sizeof m_pd);
    std::memset(&m_di, 0, sizeof m_di);
    LogMessage("CPrinter::CPrinter: Printer Dialog");
    HDC hDC = GetPrinterDC(hOwner);
    if (hDC == nullptr) {
        LogMessage("CPrinter::CPrinter: Unable to get a printer DC");
        return;
    }
    PrintOn(hDC, jobTitle, pageView);
    DeleteDC(hDC);
}

CPrinter::~CPrinter() {}

void CPrinter::PrintOn(HDC hDC, const char *jobTitle, COffScreenBufferView &pageView)
{
    m_di.cbSize = sizeof m_di;
    m_di.lpszDocName = jobTitle;
    if (StartDocA(hDC, &m_di) <= 0) {
        LogMessage("CPrinter::CPrinter: StartDoc failed");
        return;
    }
    // A document that cannot be finished is dropped rather than left half-made in the
    // spooler, and a view without a page prints no blank sheet. The dialog leaves in
    // nCopies the copies the printer does not make itself: the sheet is printed that often.
    const int copies = m_pd.nCopies > 0 ? m_pd.nCopies : 1;
    for (int copy = 0; copy < copies; ++copy) {
        if (StartPage(hDC) <= 0) {
            LogMessage("CPrinter::CPrinter: StartPage failed");
            AbortDoc(hDC);
            return;
        }
        if (pageView.GetBuffer() == nullptr) {
            AbortDoc(hDC);
            return;
        }
        RECT place = pageView.GetPrintRect();
        PlaceOnPaper(place, GetDeviceCaps(hDC, HORZRES), GetDeviceCaps(hDC, VERTRES));
        pageView.PrintPage(hDC, place.left, place.top, place.right, place.bottom);
        if (EndPage(hDC) <= 0)
            LogMessage("CPrinter::CPrinter: EndPage failed");
    }
    if (EndDoc(hDC) <= 0)
        LogMessage("CPrinter::CPrinter: EndDoc failed");
}

HDC CPrinter::GetPrinterDC(HWND hOwner)
{
    // The default printer's settings, without showing anything. The record's size is the
    // one the system was built with (66 bytes only on 32-bit Windows).
    m_pd.lStructSize = sizeof m_pd;
    m_pd.hwndOwner = hOwner;
    m_pd.hDevMode = nullptr;
    m_pd.hDevNames = nullptr;
    m_pd.Flags = PD_RETURNDEFAULT;
    m_pd.nCopies = 1;
    if (!PrintDlgA(&m_pd))
        return nullptr;

    if (auto *pMode = static_cast<DEVMODEA *>(GlobalLock(m_pd.hDevMode))) {
        pMode->dmFields |= DM_ORIENTATION;
        pMode->dmOrientation = DMORIENT_LANDSCAPE;
        GlobalUnlock(m_pd.hDevMode);
    }

    // The dialog starts from those settings; the user may still change them. The printer
    // makes the copies asked for where it can (the count then stays in the device mode).
    m_pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE;
    const BOOL chosen = PrintDlgA(&m_pd);

    // The settings blocks are the caller's to free, whatever the dialog's answer.
    if (m_pd.hDevMode != nullptr)
        GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != nullptr)
        GlobalFree(m_pd.hDevNames);
    m_pd.hDevMode = nullptr;
    m_pd.hDevNames = nullptr;
    return chosen ? m_pd.hDC : nullptr;
}

void CPrinter::PlaceOnPaper(RECT &rect, int horzRes, int vertRes)
{
    const int imageWidth = rect.right;
    const int imageHeight = rect.bottom;
    const int width = horzRes * 3 / 4;
    const int height = imageWidth > 0 ? static_cast<int>(static_cast<long long>(imageHeight) * width / imageWidth) : 0;
    rect.left = (horzRes - width) / 2;
    rect.top = (vertRes - height) / 2;
    rect.right = width;
    rect.bottom = height;
}
