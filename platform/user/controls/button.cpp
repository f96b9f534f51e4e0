#include "user/controls/button.h"

#include "user/controls/solid_fill.h"
#include "user/controls/text_painter.h"

#include <unordered_map>

namespace platform::controls {

namespace {

// What a button remembers between messages.
struct ButtonState {
    bool pushed = false;     // drawn pressed (BST_PUSHED)
    bool focused = false;    // has the keyboard focus (BST_FOCUS)
    bool mouseDown = false;  // a left press began on it and it holds the capture
    bool spaceDown = false;  // Space is held on it
};

std::unordered_map<HWND, ButtonState> &States()
{
    static std::unordered_map<HWND, ButtonState> states;
    return states;
}

ButtonState &StateOf(HWND button)
{
    return States()[button];
}

LONG TypeOf(HWND button)
{
    return GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
}

bool Inside(HWND button, LPARAM lParam)
{
    // Positions arrive as signed 16-bit client coordinates while the button captures.
    RECT client{};
    GetClientRect(button, &client);
    const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    return PtInRect(&client, point) != FALSE;
}

// The colours of the layer's own push buttons.
constexpr COLORREF kFace = RGB(225, 225, 225);
constexpr COLORREF kPressedFace = RGB(200, 200, 200);
constexpr COLORREF kBorder = RGB(112, 112, 112);
constexpr COLORREF kDefaultBorder = RGB(0, 84, 153);
constexpr COLORREF kText = RGB(0, 0, 0);

// A push button of the layer's own look: a framed face with its centred text, a
// thicker frame for the default button or the focused one.
void PaintPushButton(HWND button, HDC dc, const ButtonState &state)
{
    RECT rect{};
    GetClientRect(button, &rect);
    const bool emphasised = TypeOf(button) == BS_DEFPUSHBUTTON || state.focused;
    const int frame = emphasised ? 2 : 1;
    FillSolid(dc, rect, emphasised ? kDefaultBorder : kBorder);
    RECT face = rect;
    InflateRect(&face, -frame, -frame);
    const COLORREF faceColour = state.pushed ? kPressedFace : kFace;
    FillSolid(dc, face, faceColour);

    char text[256] = {};
    GetWindowTextA(button, text, sizeof(text));
    std::string label;
    for (const char *c = text; *c; ++c) // '&' marks the access key; "&&" is an ampersand
        if (*c != '&' || c[1] == '&')
            label += *c == '&' ? *++c : *c;
    const TextPainter &painter = TextPainter::Instance();
    const std::string utf8 = AnsiToUtf8(label.c_str());
    const SIZE size = painter.Measure(utf8, TextPainter::Weight::Regular);
    const int shift = state.pushed ? 1 : 0;
    painter.DrawLine(dc, (rect.right - size.cx) / 2 + shift, (rect.bottom - size.cy) / 2 + shift, utf8,
                     TextPainter::Weight::Regular, kText, faceColour);
}

// Draws the button: an owner-drawn one through its parent's WM_DRAWITEM (preceded, as
// every drawing of a real button, by WM_CTLCOLORBTN), a push button by the layer.
void Draw(HWND button, HDC dc, UINT action)
{
    const ButtonState &state = StateOf(button);
    HWND parent = GetParent(button);
    SendMessageA(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button));
    if (TypeOf(button) != BS_OWNERDRAW) {
        PaintPushButton(button, dc, state);
        return;
    }
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
    item.itemAction = action;
    item.itemState = (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(button) ? 0 : ODS_DISABLED);
    item.hwndItem = button;
    item.hDC = dc;
    GetClientRect(button, &item.rcItem);
    SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// Draws at once, outside WM_PAINT.
void DrawNow(HWND button, UINT action)
{
    if (!IsWindowVisible(button))
        return;
    HDC dc = GetDC(button);
    if (!dc)
        return;
    Draw(button, dc, action);
    ReleaseDC(button, dc);
}

void NotifyClicked(HWND button)
{
    SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// Ends a press by mouse or Space: unpushes the button if it shows pushed, gives up the
// capture, and reports a click when the press ended on the button.
void EndPress(HWND button, bool clicked)
{
    ButtonState &state = StateOf(button);
    const bool wasPushed = state.pushed;
    state.mouseDown = false;
    state.spaceDown = false;
    if (wasPushed)
        SendMessageA(button, BM_SETSTATE, FALSE, 0);
    if (GetCapture() == button)
        ReleaseCapture();
    if (wasPushed && clicked)
        NotifyClicked(button);
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        States()[button] = ButtonState{};
        break;
    case WM_NCDESTROY:
        States().erase(button);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(button, &paint);
        if (dc)
            Draw(button, dc, ODA_DRAWENTIRE);
        EndPaint(button, &paint);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (TypeOf(button) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETFOCUS:
        StateOf(button).focused = true;
        DrawNow(button, ODA_FOCUS);
        return 0;
    case WM_KILLFOCUS: {
        ButtonState &state = StateOf(button);
        state.focused = false;
        DrawNow(button, ODA_FOCUS);
        // A press cannot outlive the focus.
        if (state.mouseDown || state.spaceDown)
            EndPress(button, false);
        // The whole button is drawn again once the focus has gone.
        InvalidateRect(button, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != button)
            SetFocus(button);
        SetCapture(button);
        StateOf(button).mouseDown = true;
        SendMessageA(button, BM_SETSTATE, TRUE, 0);
        return 0;
    case WM_MOUSEMOVE:
        if (StateOf(button).mouseDown && (wParam & MK_LBUTTON) != 0)
            SendMessageA(button, BM_SETSTATE, Inside(button, lParam), 0);
        return 0;
    case WM_LBUTTONUP:
        if (StateOf(button).mouseDown)
            EndPress(button, Inside(button, lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Someone else took the pointer: the press is over, without a click.
        if (StateOf(button).mouseDown && reinterpret_cast<HWND>(lParam) != button)
            EndPress(button, false);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !StateOf(button).spaceDown && !StateOf(button).mouseDown) {
            StateOf(button).spaceDown = true;
            SetCapture(button);
            SendMessageA(button, BM_SETSTATE, TRUE, 0);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && StateOf(button).spaceDown)
            EndPress(button, true);
        return 0;
    case BM_SETSTATE:
        // Redrawn every time, also when the state does not change.
        StateOf(button).pushed = wParam != 0;
        DrawNow(button, ODA_SELECT);
        return 0;
    case BM_GETSTATE: {
        const ButtonState &state = StateOf(button);
        return (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    }
    case BM_CLICK:
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(button, WM_LBUTTONUP, 0, 0);
        return 0;
    case WM_ENABLE:
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(button, message, wParam, lParam);
        InvalidateRect(button, nullptr, FALSE);
        return result;
    }
    default:
        break;
    }
    return DefWindowProcA(button, message, wParam, lParam);
}

} // namespace platform::controls
