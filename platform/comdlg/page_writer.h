// Turns printed pages (pixel pictures of the printable area) into a print document: PDF
// for print queues and PDF, PostScript or SVG files, kept in memory until delivered.
#pragma once

#include "gdi/surface_dc.h"

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::comdlg {

enum class DocumentFormat { Pdf, PostScript, Svg };

// The format a file of that name is meant to hold (by its extension; PDF by default).
DocumentFormat FormatOfFile(const std::string &path);

// Where the printable area lies on the sheet, in device pixels at `dpi`.
struct PageLayout {
    double sheetWidth = 0; // the sheet in points (1/72 inch)
    double sheetHeight = 0;
    int offsetX = 0; // the printable area's top-left corner on the sheet, in device pixels
    int offsetY = 0;
    int dpi = 300;
    bool turned = false; // the page is drawn turned half round on the sheet
};

class PageWriter {
public:
    PageWriter(DocumentFormat format, const PageLayout &layout);
    ~PageWriter();
    PageWriter(const PageWriter &) = delete;
    PageWriter &operator=(const PageWriter &) = delete;

    // Adds one sheet showing the 32-bit picture at the printable area, pixel for pixel.
    bool AddPage(const gdi::PixelSurface &page);
    // Ends the document; its bytes, or nothing when writing failed.
    bool Finish(std::string &bytes);

private:
    PageLayout m_layout;
    std::string m_bytes;
    cairo_surface_t *m_surface = nullptr;
};

} // namespace platform::comdlg
