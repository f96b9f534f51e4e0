// Text for the layer's own controls (push buttons, message boxes), drawn with SDL_ttf
// in the DejaVu fonts onto any device context.
#pragma once

#include "win32.h"

#include <string>
#include <vector>

struct _TTF_Font;

namespace platform::controls {

// Converts the ANSI (Windows-1252) text of the A calls to UTF-8 for the fonts.
std::string AnsiToUtf8(const char *text);

class TextPainter {
public:
    enum class Weight { Regular, Bold };

    // The painter with the system's DejaVu Sans; without the fonts it measures nothing
    // and draws nothing, and the controls still work.
    static TextPainter &Instance();

    SIZE Measure(const std::string &utf8, Weight weight) const;
    int LineHeight(Weight weight) const;
    // The lines of `utf8` broken at its newlines and between words so that each fits
    // `width` pixels (a word longer than that keeps a line of its own).
    std::vector<std::string> Wrap(const std::string &utf8, Weight weight, int width) const;
    // One line with its top-left corner at (x, y), in `colour` over `background`.
    void DrawLine(HDC dc, int x, int y, const std::string &utf8, Weight weight, COLORREF colour,
                  COLORREF background) const;

private:
    TextPainter();
    ~TextPainter();
    _TTF_Font *FontOf(Weight weight) const;

    _TTF_Font *m_regular = nullptr;
    _TTF_Font *m_bold = nullptr;
};

} // namespace platform::controls
