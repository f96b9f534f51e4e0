// MessageBoxA and MessageBeep. The box is a modal dialog of the layer's own, drawn in
// the layer's screen above every other window: a caption bar, the kind's icon, the
// text wrapped to the box, and OK (with Cancel for MB_OKCANCEL). It runs through
// DialogBoxIndirectParamA, so Return, Escape, the focus and the disabled owner behave
// as in every dialog.
#include "win32.h"

#include "user/controls/solid_fill.h"
#include "user/controls/text_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::controls::AnsiToUtf8;
using platform::controls::FillSolid;
using platform::controls::TextPainter;

// Layout in pixels; even numbers, since the template counts in dialog units of 2 x 2.
constexpr int kCaptionHeight = 30;
constexpr int kMargin = 20;
constexpr int kIconSize = 32;
// Limit for wrapping the text only; the caption is not wrapped and can make the box wider.
constexpr int kTextWidth = 480;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 10;
constexpr int kMinimumWidth = 280;

constexpr COLORREF kCaptionColour = RGB(0, 84, 153);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
constexpr COLORREF kBodyColour = RGB(240, 240, 240);
constexpr COLORREF kBodyText = RGB(0, 0, 0);
constexpr COLORREF kFrameColour = RGB(90, 90, 90);

enum class Kind { None, Error, Warning, Information, Question };

struct Box {
    std::string caption; // UTF-8
    std::vector<std::string> lines;
    Kind kind = Kind::None;
    bool cancel = false;
    bool cancelIsDefault = false;
    int width = 0;
    int height = 0;
    int textLeft = 0;
};

// The icon bits hold one value rather than separate flags, so they are masked and compared whole;
// a value not listed shows no icon.
Kind KindOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return Kind::Error;
    case MB_ICONWARNING: return Kind::Warning;
    case MB_ICONINFORMATION: return Kind::Information;
    case MB_ICONQUESTION: return Kind::Question;
    default: return Kind::None;
    }
}

// Rounds an odd value up, 281 to 282, so that halving it for the template loses no pixel.
int Even(int value)
{
    return value + (value & 1);
}

// Derives the box's size and text position from its wrapped lines, caption, kind and buttons,
// which must all be set before. Paint and the button placement in MessageBoxA rely on the same
// margins, so a change here needs the same change there.
void LayOut(Box &box)
{
    const TextPainter &painter = TextPainter::Instance();
    // Without an icon the text starts at 20; with one at 20 + 32 + 10 + 4 = 66.
    box.textLeft = kMargin + (box.kind == Kind::None ? 0 : kIconSize + kMargin / 2 + 4);
    int textWidth = 0;
    for (const std::string &line : box.lines)
        textWidth = std::max(textWidth, static_cast<int>(painter.Measure(line, TextPainter::Weight::Regular).cx));
    const int textHeight = static_cast<int>(box.lines.size()) * painter.LineHeight(TextPainter::Weight::Regular);
    const int buttons = box.cancel ? 2 * kButtonWidth + kButtonGap : kButtonWidth;
    const int captionWidth = static_cast<int>(painter.Measure(box.caption, TextPainter::Weight::Bold).cx);
    // The widest need wins. Two buttons take 2 * 88 + 10 + 40 = 226, so with short text and
    // caption the minimum of 280 decides.
    box.width = Even(std::max({box.textLeft + textWidth + kMargin, buttons + 2 * kMargin,
                               captionWidth + 2 * kMargin, kMinimumWidth}));
    // The body is as tall as the text or the icon, whichever is more: one 16-pixel line gives 30 +
    // 20 + 16 + 20 + 28 + 20 = 134, and with an icon 150.
    box.height = Even(kCaptionHeight + kMargin + std::max(textHeight, box.kind == Kind::None ? 0 : kIconSize) +
                      kMargin + kButtonHeight + kMargin);
}

// ---- Drawing

// The icon of the kind, drawn with four by four samples per pixel over the body colour.
void DrawIcon(HDC dc, int left, int top, Kind kind)
{
    // Gives the colour at one sample point of the 32 x 32 icon, or CLR_INVALID where the point
    // lies outside the shape.
    auto inside = [kind](double x, double y) -> COLORREF {
        const double cx = x - 16.0;
        const double cy = y - 16.0;
        if (kind == Kind::Warning) {
            // A yellow triangle with a dark edge and a black exclamation mark.
            const double t = y / 30.0;
            // The half-width grows linearly from the tip at the top: 7.5 at y = 15 and 15 at y =
            // 30.
            const double half = 15.0 * t;
            if (y < 1.0 || y > 30.0 || std::fabs(cx) > half)
                return CLR_INVALID;
            if (std::fabs(cx) > half - 1.6 || y > 28.6)
                return RGB(150, 110, 0);
            if ((std::fabs(cx) < 1.8 && y > 10.0 && y < 21.0) || (std::hypot(cx, y - 25.0) < 2.0))
                return RGB(0, 0, 0);
            return RGB(255, 200, 0);
        }
        const double r = std::hypot(cx, cy);
        if (r > 15.0)
            return CLR_INVALID;
        if (kind == Kind::Error) {
            // A red disc with a white cross.
            const double d1 = std::fabs(cx - cy) / std::sqrt(2.0);
            const double d2 = std::fabs(cx + cy) / std::sqrt(2.0);
            // d1 and d2 are the distances to the two diagonals, so each stroke is 4 pixels wide;
            // the limits on cx and cy cut its ends off inside the disc.
            if ((d1 < 2.0 || d2 < 2.0) && std::fabs(cx) < 7.0 && std::fabs(cy) < 7.0)
                return RGB(255, 255, 255);
            return RGB(210, 35, 35);
        }
        // A blue disc with "i" or a white dot and hook for the question.
        if (kind == Kind::Information) {
            // The stem is 4 pixels wide below the centre line's upper edge at -3, and the dot sits
            // apart above it.
            if ((std::fabs(cx) < 2.0 && cy > -3.0 && cy < 9.0) || std::hypot(cx, cy + 7.5) < 2.2)
                return RGB(255, 255, 255);
        } else if ((std::hypot(cx, cy + 3.0) < 6.5 && std::hypot(cx, cy + 3.0) > 3.0 && !(cx < 0 && cy > -3.0)) ||
                   (std::fabs(cx) < 1.8 && cy > 2.0 && cy < 6.0) || std::hypot(cx, cy - 9.0) < 2.0) {
            // The hook is a ring between radii 3 and 6.5 without its lower left quarter, followed
            // by a short stem and the dot.
            return RGB(255, 255, 255);
        }
        return RGB(30, 100, 200);
    };
    std::array<DWORD, kIconSize * kIconSize> pixels{};
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            int red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    COLORREF colour = inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0);
                    // Samples outside the shape count as body colour, which smooths the edge. The
                    // icon therefore fits only a background of kBodyColour.
                    if (colour == CLR_INVALID)
                        colour = kBodyColour;
                    red += GetRValue(colour);
                    green += GetGValue(colour);
                    blue += GetBValue(colour);
                }
            }
            // Bottom-up rows.
            pixels[static_cast<std::size_t>((kIconSize - 1 - y) * kIconSize + x)] =
                static_cast<DWORD>(blue / 16) | static_cast<DWORD>(green / 16) << 8 |
                static_cast<DWORD>(red / 16) << 16;
        }
    }
    // A positive height means bottom-up rows, which is why the loop stores y = 0 in row 31. Each
    // pixel holds blue in its low byte, the reverse of COLORREF, so the channels were packed one
    // by one.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kIconSize, kIconSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    StretchDIBits(dc, left, top, kIconSize, kIconSize, 0, 0, kIconSize, kIconSize, pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

void Paint(HWND window, HDC dc, const Box &box)
{
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    // The whole area is filled with the frame colour first; the next two fills stay one pixel
    // inside and leave it visible as the border.
    FillSolid(dc, client, kFrameColour);
    FillSolid(dc, RECT{1, 1, width - 1, kCaptionHeight}, kCaptionColour);
    FillSolid(dc, RECT{1, kCaptionHeight, width - 1, height - 1}, kBodyColour);

    const TextPainter &painter = TextPainter::Instance();
    const int captionTop = (kCaptionHeight - painter.LineHeight(TextPainter::Weight::Bold)) / 2;
    painter.DrawLine(dc, kMargin / 2 + 2, captionTop, box.caption, TextPainter::Weight::Bold, kCaptionText,
                     kCaptionColour);
    const int bodyTop = kCaptionHeight + kMargin;
    if (box.kind != Kind::None)
        DrawIcon(dc, kMargin, bodyTop, box.kind);
    const int lineHeight = painter.LineHeight(TextPainter::Weight::Regular);
    const int textHeight = static_cast<int>(box.lines.size()) * lineHeight;
    // Text shorter than the icon is centred beside it: one 16-pixel line starts 8 pixels lower.
    // Taller text starts level with the icon's top, since the offset is never negative.
    int y = bodyTop + (box.kind == Kind::None ? 0 : std::max(0, (kIconSize - textHeight) / 2));
    for (const std::string &line : box.lines) {
        painter.DrawLine(dc, box.textLeft, y, line, TextPainter::Weight::Regular, kBodyText, kBodyColour);
        y += lineHeight;
    }
}

// ---- The dialog

// The box's description, given as the initialisation parameter and kept in DWLP_USER.
const Box *BoxOf(HWND window)
{
    // Null until WM_INITDIALOG has stored the pointer, so handlers that may run earlier test it.
    // The Box belongs to MessageBoxA, whose modal call does not return before the dialog ends.
    return reinterpret_cast<const Box *>(GetWindowLongPtrA(window, DWLP_USER));
}

INT_PTR CALLBACK MessageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Must come before the BoxOf call below, which reads this slot.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        // Centred on the screen, above everything.
        RECT own{};
        GetWindowRect(window, &own);
        const int width = own.right - own.left;
        const int height = own.bottom - own.top;
        SetWindowPos(window, HWND_TOPMOST, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        if (BoxOf(window)->cancelIsDefault) {
            SendMessageA(window, DM_SETDEFID, IDCANCEL, 0);
            SetFocus(GetDlgItem(window, IDCANCEL));
            // FALSE tells the dialog manager that the focus is already set; TRUE would let it move
            // the focus to the first tab stop, the OK button.
            return FALSE;
        }
        return TRUE;
    }
    case WM_ERASEBKGND:
        // WM_PAINT covers the whole box.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
        // TRUE only marks the message as handled; the result its sender sees is the one stored in
        // DWLP_MSGRESULT.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (dc && BoxOf(window))
            Paint(window, dc, *BoxOf(window));
        EndPaint(window, &paint);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // Without a Cancel button, Escape (and closing) answers OK.
            const bool cancel = LOWORD(wParam) == IDCANCEL && BoxOf(window) && BoxOf(window)->cancel;
            EndDialog(window, cancel ? IDCANCEL : IDOK);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The box's in-memory dialog template: the box itself and its one or two buttons.
class TemplateBuilder {
public:
    // Low word first, the little-endian order in which a DWORD is read back.
    void Dword(DWORD value)
    {
        Word(static_cast<WORD>(value));
        Word(static_cast<WORD>(value >> 16));
    }
    void Word(WORD value) { m_words.push_back(value); }
    void Text(const char *text)
    {
        // The bytes are widened as unsigned: 0xE9 becomes 0x00E9, where a signed char would give
        // 0xFFE9.
        for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; ++c)
            Word(*c);
        Word(0);
    }
    void AlignToDword()
    {
        // Words are 2 bytes, so an odd count means the end is 2 bytes short of a 4-byte boundary,
        // where every control entry has to start.
        if (m_words.size() % 2 != 0)
            Word(0);
    }
    // Appends one button. Positions and sizes come in pixels and are halved into dialog units, so
    // they should be even. The caller must have written a matching control count in the header.
    void Item(DWORD style, int x, int y, int width, int height, WORD id, const char *title)
    {
        AlignToDword();
        Dword(style);
        Dword(0);
        Word(static_cast<WORD>(x / 2));
        Word(static_cast<WORD>(y / 2));
        Word(static_cast<WORD>(width / 2));
        Word(static_cast<WORD>(height / 2));
        Word(id);
        Word(0xFFFF); // the button class by its ordinal
        Word(0x0080);
        Text(title);
        // No creation data follows.
        Word(0);
    }
    // Points into the vector's storage, so it is valid only until the next word is added; take it
    // once the template is complete.
    const DLGTEMPLATE *Template() const { return reinterpret_cast<const DLGTEMPLATE *>(m_words.data()); }

private:
    std::vector<WORD> m_words;
};

void SetEnabled(const std::vector<HWND> &windows, BOOL enable)
{
    for (HWND window : windows)
        EnableWindow(window, enable);
}

// The enabled top-level windows, which a task-modal box without an owner disables.
std::vector<HWND> EnabledTopLevelWindows()
{
    // Leaves out windows that are already disabled, so that enabling the list again after the box
    // does not wake a window the program had disabled itself. With no active or foreground window
    // the list is empty.
    std::vector<HWND> windows;
    HWND any = GetActiveWindow() ? GetActiveWindow() : GetForegroundWindow();
    for (HWND window = any ? GetWindow(any, GW_HWNDFIRST) : nullptr; window;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsWindowVisible(window) && IsWindowEnabled(window))
            windows.push_back(window);
    }
    return windows;
}

// ---- The beep: a short tone per kind, as an in-memory WAVE file.

std::vector<BYTE> MakeTone(double frequency)
{
    constexpr int kRate = 22050;
    // 0.12 seconds of sound, 2646 samples of one byte each.
    constexpr int kSamples = kRate * 12 / 100;
    std::vector<BYTE> wave;
    wave.reserve(44 + kSamples);
    auto dword = [&wave](DWORD value) {
        for (int i = 0; i < 4; ++i)
            wave.push_back(static_cast<BYTE>(value >> (8 * i)));
    };
    auto word = [&wave](WORD value) {
        wave.push_back(static_cast<BYTE>(value));
        wave.push_back(static_cast<BYTE>(value >> 8));
    };
    auto tag = [&wave](const char *text) { wave.insert(wave.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the samples.
    dword(36 + kSamples);
    tag("WAVE");
    tag("fmt ");
    dword(16);
    word(1); // PCM
    word(1); // mono
    dword(kRate);
    dword(kRate);
    word(1);
    word(8);
    tag("data");
    dword(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Fades in and out over 0.01 seconds, about 220 samples, since a tone that starts or stops
        // abruptly clicks.
        const double envelope = std::min(1.0, std::min(i, kSamples - i) / (kRate * 0.01));
        const double sample = std::sin(2.0 * 3.14159265358979 * frequency * i / kRate) * envelope * 0.35;
        // 8-bit PCM is unsigned with silence at 128; at a peak of 0.35 the values stay between 84
        // and 172.
        wave.push_back(static_cast<BYTE>(128 + static_cast<int>(std::lround(sample * 127))));
    }
    return wave;
}

} // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const UINT buttons = type & MB_TYPEMASK;
    // Other button sets, such as MB_YESNO, are refused with 0 before anything is shown or
    // disabled.
    if (buttons != MB_OK && buttons != MB_OKCANCEL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Box box;
    box.caption = AnsiToUtf8(caption ? caption : "Error");
    box.kind = KindOf(type);
    box.cancel = buttons == MB_OKCANCEL;
    // A second default button counts only when there is a Cancel button; with MB_OK the request is
    // ignored.
    box.cancelIsDefault = box.cancel && (type & MB_DEFMASK) == MB_DEFBUTTON2;
    // Wrapping comes before LayOut, which measures the finished lines.
    box.lines = TextPainter::Instance().Wrap(AnsiToUtf8(text ? text : ""), TextPainter::Weight::Regular, kTextWidth);
    LayOut(box);

    TemplateBuilder dialog;
    dialog.Dword(WS_POPUP | DS_MODALFRAME);
    dialog.Dword(WS_EX_TOPMOST);
    dialog.Word(box.cancel ? 2 : 1);
    // The position stays 0, 0 because WM_INITDIALOG centres the box.
    dialog.Word(0);
    dialog.Word(0);
    dialog.Word(static_cast<WORD>(box.width / 2));
    dialog.Word(static_cast<WORD>(box.height / 2));
    dialog.Word(0); // no menu
    dialog.Word(0); // the dialog class
    dialog.Text(caption ? caption : "Error");
    const int buttonsTop = Even(box.height - kMargin - kButtonHeight);
    // The buttons are aligned to the right margin: in a box 280 wide a lone OK starts at 172,
    // while with Cancel, OK starts at 74 and Cancel at 172.
    int left = Even(box.width - kMargin - (box.cancel ? 2 * kButtonWidth + kButtonGap : kButtonWidth));
    dialog.Item(WS_VISIBLE | WS_TABSTOP | (box.cancelIsDefault ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON), left,
                buttonsTop, kButtonWidth, kButtonHeight, IDOK, "OK");
    if (box.cancel) {
        left += kButtonWidth + kButtonGap;
        dialog.Item(WS_VISIBLE | WS_TABSTOP | (box.cancelIsDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), left,
                    buttonsTop, kButtonWidth, kButtonHeight, IDCANCEL, "Cancel");
    }

    // A task-modal box without an owner holds every window of the program.
    const std::vector<HWND> held =
        !owner && (type & MB_TASKMODAL) ? EnabledTopLevelWindows() : std::vector<HWND>{};
    // Done before the dialog exists, so the box itself is not among the disabled windows.
    SetEnabled(held, FALSE);
    const INT_PTR answer = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Template(), owner,
                                                   MessageBoxProc, reinterpret_cast<LPARAM>(&box));
    SetEnabled(held, TRUE);
    // DialogBoxIndirectParamA reports failure as 0 or -1; both become 0, the failure value of
    // MessageBoxA.
    return answer > 0 ? static_cast<int>(answer) : 0;
}

BOOL WINAPI MessageBeep(UINT type)
{
    // There are no system sounds: each kind has a tone of its own.
    static const std::vector<BYTE> kDefault = MakeTone(880.0);
    // The tones are static because SND_ASYNC returns while the sound is still being read from this
    // memory; a local buffer would be gone too early.
    static const std::vector<BYTE> kError = MakeTone(440.0);
    static const std::vector<BYTE> kWarning = MakeTone(660.0);
    // Information, question and plain beeps share the default tone, as does 0xFFFFFFFF, whose
    // masked bits match neither case.
    const std::vector<BYTE> &tone = (type & MB_ICONMASK) == MB_ICONERROR     ? kError
                                    : (type & MB_ICONMASK) == MB_ICONWARNING ? kWarning
                                                                             : kDefault;
    PlaySoundA(reinterpret_cast<LPCSTR>(tone.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    return TRUE;
}
