/*
 * Turns UTF-8 strings into pixels with SDL_ttf and copies them to a device context as DIBs. One
 * shared painter opens a regular and a bold font on first use and holds them until the program
 * ends. ANSI text has to pass AnsiToUtf8 first, since the painter's methods take UTF-8; the lines
 * from Wrap can then go one by one to DrawLine, LineHeight apart. Measuring and drawing get their
 * font through FontOf and check it for null, so missing fonts lead to empty results, not failures.
 */
#include "user/controls/text_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <sstream>

namespace platform::controls {

namespace {

constexpr int kPixelSize = 15;

// Where Debian's fonts-dejavu-core puts the fonts; other layouts are searched for.
std::string FindFont(const char *fileName)
{
    const std::filesystem::path usual = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName;
    // Passing an error code keeps the file system calls from throwing; a folder that is missing or
    // unreadable just ends the search.
    std::error_code error;
    if (std::filesystem::exists(usual, error))
        return usual.string();
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().filename() == fileName)
            return it->path().string();
    }
    // An empty path means the font was not found, and the constructor then leaves that font null.
    return {};
}

// The Windows-1252 characters 0x80..0x9F that differ from Latin-1.
const char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

} // namespace

// A null pointer gives an empty string, as does an empty text.
std::string AnsiToUtf8(const char *text)
{
    std::string out;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); c && *c; ++c) {
        // Only 0x80..0x9F go through the table: 0x80 takes entry 0, 0x20AC. Other bytes, such as
        // 0xE9, already equal their Unicode code.
        const char32_t code = *c >= 0x80 && *c < 0xA0 ? kWindows1252High[*c - 0x80] : *c;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two bytes hold 11 bits: 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Three bytes are the longest form needed, as the table holds 16-bit values outside
            // the surrogate range: 0x20AC becomes 0xE2 0x82 0xAC.
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

TextPainter &TextPainter::Instance()
{
    static TextPainter painter;
    return painter;
}

TextPainter::TextPainter()
{
    // If SDL_ttf cannot start, both fonts stay null and the painter is still usable.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        return;
    const std::string regular = FindFont("DejaVuSans.ttf");
    const std::string bold = FindFont("DejaVuSans-Bold.ttf");
    if (!regular.empty())
        m_regular = TTF_OpenFont(regular.c_str(), kPixelSize);
    if (!bold.empty())
        m_bold = TTF_OpenFont(bold.c_str(), kPixelSize);
}

TextPainter::~TextPainter()
{
    if (m_regular)
        TTF_CloseFont(m_regular);
    if (m_bold)
        TTF_CloseFont(m_bold);
}

TTF_Font *TextPainter::FontOf(Weight weight) const
{
    // Bold falls back to the regular font when it could not be opened. Regular has no fallback, so
    // the result can be null and callers must check it.
    return weight == Weight::Bold && m_bold ? m_bold : m_regular;
}

// Without a font, or for an empty string, both width and height are 0; use LineHeight for the
// height of a blank line.
SIZE TextPainter::Measure(const std::string &utf8, Weight weight) const
{
    int width = 0;
    int height = 0;
    if (TTF_Font *font = FontOf(weight); font && !utf8.empty())
        TTF_SizeUTF8(font, utf8.c_str(), &width, &height);
    return SIZE{width, height};
}

int TextPainter::LineHeight(Weight weight) const
{
    TTF_Font *font = FontOf(weight);
    // Without a font the step is 15 + 3 = 18 pixels, so layouts keep a usable height.
    return font ? TTF_FontLineSkip(font) : kPixelSize + 3;
}

// Fills each line greedily, measuring the whole candidate line again for every word. Runs of
// blanks shrink to one space. Without a font every width measures 0, so only the newlines break
// the text.
std::vector<std::string> TextPainter::Wrap(const std::string &utf8, Weight weight, int width) const
{
    std::vector<std::string> lines;
    std::istringstream paragraphs(utf8);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            // The check for an empty line lets a first word through whatever its width, so no
            // empty line is put before a word that is too long. A line exactly `width` pixels wide
            // still fits.
            if (!line.empty() && Measure(longer, weight).cx > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // Adds the rest of the paragraph, or an empty line for a blank one: "a\n\nb" gives "a", ""
        // and "b". An empty text gives no lines at all.
        lines.push_back(line);
    }
    return lines;
}

void TextPainter::DrawLine(HDC dc, int x, int y, const std::string &utf8, Weight weight, COLORREF colour,
                           COLORREF background) const
{
    TTF_Font *font = FontOf(weight);
    if (!font || utf8.empty())
        return;
    const SDL_Color fore{GetRValue(colour), GetGValue(colour), GetBValue(colour), 255};
    const SDL_Color back{GetRValue(background), GetGValue(background), GetBValue(background), 255};
    // Shaded rendering fills the whole text box with the background colour, so the copy below
    // needs no blending but overwrites everything under the box.
    SDL_Surface *rendered = TTF_RenderUTF8_Shaded(font, utf8.c_str(), fore, back);
    if (!rendered)
        return;
    SDL_Surface *pixels = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!pixels)
        return;

    // A bottom-up 32-bit DIB of the rendered line (ARGB8888 is blue, green, red, alpha
    // in memory, as a DIB's pixels are).
    const int width = pixels->w;
    const int height = pixels->h;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The first rendered row goes last: with a height of 18, row 0 lands at row 17 of the DIB.
    // Rows are copied singly because the surface's pitch counts bytes and may exceed width * 4.
    for (int row = 0; row < height; ++row)
        SDL_memcpy(bits.data() + static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width),
                   static_cast<const Uint8 *>(pixels->pixels) + row * pixels->pitch,
                   static_cast<std::size_t>(width) * 4);
    SDL_FreeSurface(pixels);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height declares the rows bottom-up, so it must stay in step with the flip above.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, x, y, width, height, 0, 0, width, height, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace platform::controls
