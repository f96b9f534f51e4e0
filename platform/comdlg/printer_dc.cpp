/*
 * Turns printer settings into a device context that draws into a white 32-bit pixel page, and
 * turns the pages drawn there into a document. CreatePrinterDC finds the sheet, sizes the page in
 * pixels and files a PrinterDocument in g_documents under the new HDC. StartDocA, StartPage,
 * EndPage and EndDoc then look it up and move its state from Idle to Document to Page and back,
 * answering a call out of order with ERROR_INVALID_PARAMETER. Pages gather in the PageWriter until
 * EndDoc delivers the bytes to a file or a queue. g_lock guards the map and the job counter.
 */
#include "comdlg/printer_dc.h"

#include "api/comdlg.h"
#include "api/gdi_print.h"
#include "api/kernel.h"
#include "comdlg/page_writer.h"
#include "comdlg/print_queues.h"
#include "gdi/surface_dc.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace platform::comdlg {
namespace {

constexpr int kHundredthsPerInch = 2540;

// Multiplies in 64 bits before dividing and drops the fraction: an A4 width of 21000 gives 21000 *
// 300 / 2540 = 2480 pixels.
int ToPixels(int hundredths) { return static_cast<int>(static_cast<long long>(hundredths) * kPrinterDpi / kHundredthsPerInch); }

enum class State { Idle, Document, Page };

struct PrinterDocument {
    PrinterSettings settings;
    std::string media; // the queue's name of the paper, for the job
    PageLayout layout;
    std::vector<std::uint32_t> pixels;
    // Points into pixels, so that vector must not be resized while the device context lives;
    // StartPage refills it in place.
    gdi::PixelSurface surface;
    State state = State::Idle;
    std::string title;
    std::string outputFile; // empty: the queue
    // Set from StartDocA until EndDoc or AbortDoc, that is, whenever state is not Idle.
    std::unique_ptr<PageWriter> writer;
};

std::mutex g_lock;
std::map<HDC, std::unique_ptr<PrinterDocument>> g_documents;
int g_lastJob = 0;

// Runs as the release callback of the device context and searches by document, because the
// callback is made before the HDC is known. It takes g_lock, which is not recursive, so the device
// context must not be released by code that holds it.
void Forget(const PrinterDocument *document) {
    std::lock_guard<std::mutex> lock(g_lock);
    std::erase_if(g_documents, [document](const auto &entry) { return entry.second.get() == document; });
}

// The document of a printer device context, or null (with ERROR_INVALID_HANDLE) for any other.
PrinterDocument *Find(HDC dc) {
    // The caller must hold g_lock, and go on holding it while it uses the returned pointer, since
    // Forget can destroy the document as soon as the lock is free.
    const auto found = g_documents.find(dc);
    if (found == g_documents.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

// The sheet in the settings' orientation. A landscape page is the portrait sheet turned a
// quarter counter-clockwise, as the spooler turns it: its top edge is the sheet's left edge.
// A turned page is that sheet turned half round: its margins change sides.
Sheet Oriented(const Sheet &portrait, const PrinterSettings &settings) {
    Sheet sheet = portrait;
    // With portrait margins left 100, top 200, right 300, bottom 400, landscape gets left 400, top
    // 100, right 200, bottom 300, and width and length change places.
    if (settings.orientation == DMORIENT_LANDSCAPE)
        sheet = Sheet{portrait.name,  portrait.length, portrait.width, portrait.bottom,
                      portrait.left, portrait.top,     portrait.right};
    if (settings.turned) {
        std::swap(sheet.left, sheet.right);
        std::swap(sheet.top, sheet.bottom);
    }
    return sheet;
}

std::optional<Sheet> SheetFor(const PrinterSettings &settings) {
    if (settings.outputFile.empty())
        return QueueSheet(settings.device, settings.paper);
    // A file has no unprintable margins.
    Paper paper = settings.paper;
    // Without a usable size a file gets A4, which is in the table of known papers, so the
    // dereference holds.
    if (paper.width <= 0 || paper.length <= 0)
        paper = *PaperOfCode(DMPAPER_A4);
    return Sheet{paper.name, paper.width, paper.length, 0, 0, 0, 0};
}

int Fail(DWORD error) {
    SetLastError(error);
    return SP_ERROR;
}

bool Deliver(PrinterDocument &document, const std::string &bytes) {
    if (!document.outputFile.empty()) {
        // A failed open or write leaves the stream in a failed state, so the one test after the
        // flush covers these steps too.
        std::ofstream file(document.outputFile, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(file.flush());
    }
    auto options = document.settings.options;
    if (!document.media.empty())
        options.emplace_back("media", document.media);
    // Copies go along as a job option; the document itself holds its pages once.
    if (document.settings.copies > 1)
        options.emplace_back("copies", std::to_string(document.settings.copies));
    return SubmitPdf(document.settings.device, document.title, bytes, options);
}

} // namespace

HDC CreatePrinterDC(const PrinterSettings &settings) {
    const auto portrait = SheetFor(settings);
    if (!portrait)
        return nullptr;
    const Sheet sheet = Oriented(*portrait, settings);
    // The page covers the printable area alone; the margins reach the writer as the layout's
    // offset and the device context as its physical offset.
    const int width = ToPixels(sheet.width - sheet.left - sheet.right);
    const int height = ToPixels(sheet.length - sheet.top - sheet.bottom);
    if (width <= 0 || height <= 0)
        return nullptr;

    auto document = std::make_unique<PrinterDocument>();
    document->settings = settings;
    document->media = portrait->name;
    // The sheet size is given in points, 72 to the inch: A4 becomes about 595.3 x 841.9. The
    // offsets stay in pixels.
    document->layout = PageLayout{sheet.width * 72.0 / kHundredthsPerInch, sheet.length * 72.0 / kHundredthsPerInch,
                                  ToPixels(sheet.left), ToPixels(sheet.top), kPrinterDpi, settings.turned};
    try {
        // Four bytes a pixel: A4 without margins takes 2480 * 3507 * 4 bytes, about 35 MB, so
        // running out of memory is answered with null.
        document->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    document->surface = gdi::PixelSurface{reinterpret_cast<BYTE *>(document->pixels.data()), width, height,
                                          width * 4, 32};
    gdi::SurfaceDevice device;
    device.technology = DT_RASPRINTER;
    device.logPixelsX = kPrinterDpi;
    device.logPixelsY = kPrinterDpi;
    device.physicalWidth = ToPixels(sheet.width);
    device.physicalHeight = ToPixels(sheet.length);
    device.physicalOffsetX = document->layout.offsetX;
    device.physicalOffsetY = document->layout.offsetY;

    // The document stays at this address when its unique_ptr moves into the map, so the raw
    // pointer still identifies it in Forget.
    const PrinterDocument *key = document.get();
    HDC dc = gdi::CreateSurfaceDC(document->surface, POINT{0, 0}, {RECT{0, 0, width, height}}, device,
                                  [key] { Forget(key); });
    if (!dc)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_lock);
    g_documents.emplace(dc, std::move(document));
    return dc;
}

} // namespace platform::comdlg

using namespace platform::comdlg;

int WINAPI StartDocA(HDC hdc, const DOCINFOA *lpdi) {
    std::lock_guard<std::mutex> lock(g_lock);
    PrinterDocument *document = Find(hdc);
    if (!document)
        return SP_ERROR;
    if (!lpdi || document->state != State::Idle)
        return Fail(ERROR_INVALID_PARAMETER);
    document->title = lpdi->lpszDocName ? lpdi->lpszDocName : "";
    // A file named by the caller takes precedence over the one in the settings; if neither names
    // one, the job goes to the queue as PDF, the format SubmitPdf takes.
    document->outputFile = lpdi->lpszOutput ? lpdi->lpszOutput : document->settings.outputFile;
    const DocumentFormat format =
        document->outputFile.empty() ? DocumentFormat::Pdf : FormatOfFile(document->outputFile);
    document->writer = std::make_unique<PageWriter>(format, document->layout);
    document->state = State::Document;
    return ++g_lastJob;
}

int WINAPI StartPage(HDC hdc) {
    std::lock_guard<std::mutex> lock(g_lock);
    PrinterDocument *document = Find(hdc);
    if (!document)
        return SP_ERROR;
    if (document->state != State::Document)
        return Fail(ERROR_INVALID_PARAMETER);
    // The buffer still holds the previous page, and anything drawn since, so it is whitened before
    // the new page starts.
    std::fill(document->pixels.begin(), document->pixels.end(), 0xFFFFFFFFu);
    document->state = State::Page;
    return 1;
}

int WINAPI EndPage(HDC hdc) {
    std::lock_guard<std::mutex> lock(g_lock);
    PrinterDocument *document = Find(hdc);
    if (!document)
        return SP_ERROR;
    if (document->state != State::Page)
        return Fail(ERROR_INVALID_PARAMETER);
    // The page counts as closed even when adding it fails, so the caller can still end or abort
    // the document.
    document->state = State::Document;
    return document->writer->AddPage(document->surface) ? 1 : Fail(ERROR_NOT_ENOUGH_MEMORY);
}

int WINAPI EndDoc(HDC hdc) {
    std::lock_guard<std::mutex> lock(g_lock);
    PrinterDocument *document = Find(hdc);
    if (!document)
        return SP_ERROR;
    if (document->state == State::Idle)
        return Fail(ERROR_INVALID_PARAMETER);
    // A page still open is printed, not lost.
    bool written = document->state != State::Page || document->writer->AddPage(document->surface);
    std::string bytes;
    // Finish stands first so that it runs even after a failed page, while the earlier failure
    // still counts.
    written = document->writer->Finish(bytes) && written;
    // The document returns to Idle before success is judged, so StartDocA can be called again
    // whether or not this one was delivered.
    document->writer.reset();
    document->state = State::Idle;
    if (!written)
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    return Deliver(*document, bytes) ? 1 : Fail(ERROR_GEN_FAILURE);
}

int WINAPI AbortDoc(HDC hdc) {
    std::lock_guard<std::mutex> lock(g_lock);
    PrinterDocument *document = Find(hdc);
    if (!document)
        return SP_ERROR;
    if (document->state == State::Idle)
        return Fail(ERROR_INVALID_PARAMETER);
    // Dropping the writer discards the pages gathered so far; nothing is delivered.
    document->writer.reset();
    document->state = State::Idle;
    return 1;
}
