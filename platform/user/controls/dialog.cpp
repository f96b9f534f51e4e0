#include "user/controls/dialog.h"

#include "user/controls/dialog_template.h"

#include <unordered_map>

namespace platform::controls {

namespace {

constexpr int kBaseUnitX = 8;
constexpr int kBaseUnitY = 16;

struct DialogState {
    WORD defaultId = IDOK; // the default push button; IDOK until a template names one
    HWND savedFocus = nullptr; // the control that had the focus when the dialog was deactivated
    bool ended = false;
    INT_PTR result = 0;
};

std::unordered_map<HWND, DialogState> &Dialogs()
{
    static std::unordered_map<HWND, DialogState> dialogs;
    return dialogs;
}

DialogState *StateOf(HWND dialog)
{
    auto found = Dialogs().find(dialog);
    return found == Dialogs().end() ? nullptr : &found->second;
}

// The dialog being created: the messages of its creation reach DefDlgProcA before
// DialogBoxIndirectParamA knows the new window's handle.
struct Creation {
    bool active = false;
    DLGPROC procedure = nullptr;
};
Creation s_creation;

// MulDiv: the product divided with rounding, as the system converts dialog units.
int Scale(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

HWND TopLevelOf(HWND window)
{
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0)
        window = GetParent(window);
    return window;
}

bool IsInside(HWND dialog, HWND window)
{
    return window && (window == dialog || IsChild(dialog, window));
}

// The WM_CTLCOLOR* requests, which ask for a brush.
bool IsColourRequest(UINT message)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

// Messages whose dialog-procedure result is the message's result itself rather than a
// "handled" flag with the result in DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message)
{
    return message == WM_INITDIALOG || IsColourRequest(message);
}

void SendCommand(HWND dialog, WORD id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

WORD DefaultIdOf(HWND dialog)
{
    const auto answer = static_cast<DWORD>(SendMessageA(dialog, DM_GETDEFID, 0, 0));
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : static_cast<WORD>(IDOK);
}

// Where the focus goes when the dialog starts: the first tab stop, else the default
// button, else the first control.
HWND FirstFocus(HWND dialog)
{
    if (HWND tabStop = GetNextDlgTabItem(dialog, nullptr, FALSE))
        return tabStop;
    if (HWND defaultButton = GetDlgItem(dialog, DefaultIdOf(dialog)))
        return defaultButton;
    return GetWindow(dialog, GW_CHILD);
}

// The default handling of a message the dialog procedure left alone.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsColourRequest(message))
        return reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
    switch (message) {
    case WM_ERASEBKGND: {
        // The background is the brush the dialog itself answers to WM_CTLCOLORDLG.
        const auto dc = reinterpret_cast<HDC>(wParam);
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        RECT client{};
        GetClientRect(dialog, &client);
        if (brush)
            FillRect(dc, &client, brush);
        return 1;
    }
    case WM_CLOSE:
        // The system's close request is Cancel.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_ACTIVATE: {
        // The focus stays with the dialog's controls across deactivation.
        DialogState *state = StateOf(dialog);
        if (!state)
            return DefWindowProcA(dialog, message, wParam, lParam);
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            state->savedFocus = IsInside(dialog, focus) && focus != dialog ? focus : nullptr;
        } else if (!IsInside(dialog, GetFocus()) || GetFocus() == dialog) {
            HWND target = state->savedFocus && IsChild(dialog, state->savedFocus) ? state->savedFocus
                                                                                   : FirstFocus(dialog);
            SetFocus(target ? target : dialog);
        }
        return 0;
    }
    case WM_SETFOCUS:
        // The dialog passes the focus on to its control.
        if (HWND first = FirstFocus(dialog))
            SetFocus(first);
        return 0;
    case DM_GETDEFID: {
        const DialogState *state = StateOf(dialog);
        return state && state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
        if (DialogState *state = StateOf(dialog))
            state->defaultId = static_cast<WORD>(wParam);
        return TRUE;
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

} // namespace

bool IsDialog(HWND window)
{
    return StateOf(window) != nullptr;
}

} // namespace platform::controls

using namespace platform::controls;

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE && s_creation.active) {
        Dialogs()[dialog] = DialogState{};
        SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(s_creation.procedure));
        s_creation = Creation{};
    }
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (message == WM_NCDESTROY) {
        if (procedure)
            procedure(dialog, message, wParam, lParam);
        Dialogs().erase(dialog);
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
    // The dialog procedure sees everything after the window's creation message.
    if (procedure && message != WM_NCCREATE) {
        const INT_PTR answer = procedure(dialog, message, wParam, lParam);
        if (ReturnsDirectly(message)) {
            if (answer != 0 || message == WM_INITDIALOG)
                return answer;
        } else if (answer != 0) {
            return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
    }
    return DefaultDialogHandling(dialog, message, wParam, lParam);
}

LONG WINAPI GetDialogBaseUnits()
{
    return MAKELONG(kBaseUnitX, kBaseUnitY);
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    // The controls that can take the focus by Tab, in creation order.
    std::vector<HWND> stops;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            stops.push_back(child);
    }
    if (stops.empty())
        return nullptr;
    if (!control)
        return previous ? stops.back() : stops.front();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i] == control)
            return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
    }
    return stops.front();
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message)
{
    if (!message || !IsWindow(dialog) || !IsInside(dialog, message->hwnd))
        return FALSE;
    if (message->message == WM_KEYDOWN) {
        HWND focus = GetFocus();
        const LRESULT code = IsInside(dialog, focus) ? SendMessageA(focus, WM_GETDLGCODE, message->wParam,
                                                                    reinterpret_cast<LPARAM>(message))
                                                     : 0;
        if ((code & DLGC_WANTALLKEYS) == 0) {
            switch (message->wParam) {
            case VK_RETURN:
                // A focused push button is the one Return presses; else the default one.
                SendCommand(dialog, (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                                        ? static_cast<WORD>(GetDlgCtrlID(focus))
                                        : DefaultIdOf(dialog));
                return TRUE;
            case VK_ESCAPE:
                SendCommand(dialog, IDCANCEL);
                return TRUE;
            case VK_TAB:
                if ((code & DLGC_WANTTAB) == 0) {
                    const bool back = GetKeyState(VK_SHIFT) < 0;
                    if (HWND next = GetNextDlgTabItem(dialog, IsInside(dialog, focus) ? focus : nullptr, back))
                        SetFocus(next);
                    return TRUE;
                }
                break;
            default:
                break;
            }
        }
    }
    // Everything else is delivered as the message loop would.
    TranslateMessage(message);
    DispatchMessageA(message);
    return TRUE;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    DialogState *state = StateOf(dialog);
    if (!state) {
        SetLastError(IsWindow(dialog) ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    // Wakes the modal loop, which may be waiting for a message.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam)
{
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A dialog is owned by a top-level window.
    owner = TopLevelOf(owner);
    const std::optional<DialogTemplate> description = DialogTemplate::Read(dialogTemplate);
    if (!description)
        return -1;

    // Dialog units to pixels, the position relative to the owner's client area.
    POINT origin{Scale(description->x, kBaseUnitX, 4), Scale(description->y, kBaseUnitY, 8)};
    if (owner && (description->style & DS_ABSALIGN) == 0)
        ClientToScreen(owner, &origin);
    const int width = Scale(description->cx, kBaseUnitX, 4);
    const int height = Scale(description->cy, kBaseUnitY, 8);
    if (description->style & DS_CENTER) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner)
            GetWindowRect(owner, &area);
        origin = {area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
    }

    const std::string className = description->windowClass.name.empty() ? kDialogClassName
                                                                          : description->windowClass.name;
    // A modal dialog is shown by the dialog manager once it is initialised, whatever
    // the template says; WS_CHILD makes no sense for it.
    const DWORD style = description->style & ~(WS_VISIBLE | WS_CHILD);
    s_creation = Creation{true, dialogProc};
    HWND dialog = CreateWindowExA(description->exStyle, className.c_str(), description->title.c_str(), style,
                                  origin.x, origin.y, width, height, owner, nullptr, instance, nullptr);
    s_creation = Creation{};
    if (!dialog)
        return -1;
    DialogState *state = StateOf(dialog);
    if (!state) {
        // A class of the template's own that does not use DefDlgProcA.
        DestroyWindow(dialog);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return -1;
    }

    for (const DialogItem &item : description->items) {
        const char *itemClass = item.windowClass.IsOrdinal() ? PredefinedClassName(item.windowClass.ordinal)
                                                             : item.windowClass.name.c_str();
        HWND control = itemClass ? CreateWindowExA(item.exStyle, itemClass, item.title.name.c_str(),
                                                   item.style | WS_CHILD, Scale(item.x, kBaseUnitX, 4),
                                                   Scale(item.y, kBaseUnitY, 8), Scale(item.cx, kBaseUnitX, 4),
                                                   Scale(item.cy, kBaseUnitY, 8), dialog,
                                                   reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)),
                                                   instance,
                                                   item.creationData.empty()
                                                       ? nullptr
                                                       : const_cast<BYTE *>(item.creationData.data()))
                                 : nullptr;
        if (!control && (description->style & DS_NOFAILCREATE) == 0) {
            DestroyWindow(dialog);
            return -1;
        }
        if (control && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            (item.windowClass.ordinal == 0x0080 || item.windowClass.name == "button" ||
             item.windowClass.name == "BUTTON"))
            StateOf(dialog)->defaultId = item.id;
    }

    // Initialisation; the focus goes to its control before the dialog shows.
    HWND focus = FirstFocus(dialog);
    if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) != 0 && IsWindow(dialog) &&
        focus)
        SetFocus(focus);
    if (!IsDialog(dialog))
        return -1;

    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    if (!StateOf(dialog)->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }

    // The modal loop, until EndDialog (or a quit message, which is passed on).
    MSG message{};
    while (IsDialog(dialog) && !StateOf(dialog)->ended) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1)
            break;
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    const INT_PTR result = IsDialog(dialog) && StateOf(dialog)->ended ? StateOf(dialog)->result : 0;
    // The owner comes back before the dialog goes, so that it takes the activation and
    // the focus from it.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) {
        if (owner && IsInside(dialog, GetFocus()))
            SetFocus(owner);
        ShowWindow(dialog, SW_HIDE);
        DestroyWindow(dialog);
    }
    return result;
}
