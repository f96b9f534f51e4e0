/*
 * Collects page pictures into one document in memory through a cairo stream surface. The
 * constructor opens the surface, and cairo passes its output to Append, which adds it to m_bytes.
 * AddPage draws one sheet per call; Finish closes the surface and moves the bytes out, so it comes
 * once, after the last page.
 */
#include "comdlg/page_writer.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace platform::comdlg {

DocumentFormat FormatOfFile(const std::string &path) {
    // Searching for dot and slash together keeps a folder's dot from counting: "out.d/page" stops
    // at the slash, has no extension and becomes PDF.
    const auto dot = path.find_last_of("./");
    std::string extension = dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : "";
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "ps")
        return DocumentFormat::PostScript;
    if (extension == "svg")
        return DocumentFormat::Svg;
    return DocumentFormat::Pdf;
}

namespace {

cairo_status_t Append(void *bytes, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(bytes)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

PageWriter::PageWriter(DocumentFormat format, const PageLayout &layout) : m_layout(layout) {
    const double width = layout.sheetWidth, height = layout.sheetHeight;
    switch (format) {
    case DocumentFormat::Pdf:
        m_surface = cairo_pdf_surface_create_for_stream(Append, &m_bytes, width, height);
        break;
    case DocumentFormat::PostScript:
        m_surface = cairo_ps_surface_create_for_stream(Append, &m_bytes, width, height);
        break;
    case DocumentFormat::Svg:
        m_surface = cairo_svg_surface_create_for_stream(Append, &m_bytes, width, height);
        break;
    }
}

// Destroying an unfinished surface can still call Append; m_bytes is alive then, as members go
// after this body.
PageWriter::~PageWriter() { cairo_surface_destroy(m_surface); }

bool PageWriter::AddPage(const gdi::PixelSurface &page) {
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS || page.bitsPerPixel != 32)
        return false;
    // The page's blue, green, red, unused bytes are cairo's native 24-bit layout. The
    // document may keep the picture until it ends, so it gets its own copy of the page.
    cairo_surface_t *picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height);
    // The single copy below needs equal row lengths, so a page with another stride is refused.
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_stride(picture) != page.stride) {
        cairo_surface_destroy(picture);
        return false;
    }
    cairo_surface_flush(picture);
    std::memcpy(cairo_image_surface_get_data(picture), page.pixels,
                static_cast<std::size_t>(page.stride) * static_cast<std::size_t>(page.height));
    cairo_surface_mark_dirty(picture);
    cairo_t *cr = cairo_create(m_surface);
    if (m_layout.turned) {
        // The origin moves to the opposite corner before the half turn, so the sheet still covers
        // the same area. This precedes the scaling because the sheet size is in points.
        cairo_translate(cr, m_layout.sheetWidth, m_layout.sheetHeight);
        cairo_rotate(cr, M_PI);
    }
    // At 300 dpi a pixel is 0.24 points; after scaling, the offsets count in device pixels.
    const double pointsPerPixel = 72.0 / m_layout.dpi;
    cairo_scale(cr, pointsPerPixel, pointsPerPixel);
    cairo_set_source_surface(cr, picture, m_layout.offsetX, m_layout.offsetY);
    // Device pixels stay sharp squares: no smoothing between them.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_show_page(cr);
    // Cairo keeps the first error of a context, so one check covers the drawing calls above.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    return drawn;
}

bool PageWriter::Finish(std::string &bytes) {
    // Finishing writes out the rest of the document, so m_bytes is complete only after this; on
    // failure the caller's string stays untouched.
    cairo_surface_finish(m_surface);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return false;
    bytes = std::move(m_bytes);
    return true;
}

} // namespace platform::comdlg
