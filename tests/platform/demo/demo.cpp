// A small program over the layer for the tests under a real X server: a pop-up window
// with one owner-drawn button; clicking it opens a dialog from an in-memory template.
// Every message of every window is written to "demo_log.txt" in the current folder, one
// line each: the window's name, the message's name, then what it carries. Q quits.
#include "platform/controls/hint_template.h"
#include "win32.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The button's control id, which comes back in the low word of wParam with WM_COMMAND.
constexpr int kButtonId = 101;

FILE *s_log = nullptr;
// Names used in the log lines. A window gets its entry only once its handle is known, so messages
// sent while the main window is being created are logged under "other".
std::map<HWND, std::string> s_names;
// The procedure that LoggingProc calls after logging, stored by LogMessagesOf.
std::map<HWND, WNDPROC> s_replaced;

// Returns null for a message outside the table; Write then falls back to the number, or to "?" for
// the mouse message inside WM_SETCURSOR.
const char *MessageName(UINT message)
{
    static const std::map<UINT, const char *> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_DRAWITEM, "WM_DRAWITEM"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_GETDLGCODE, "WM_GETDLGCODE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
        {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
        {BM_GETSTATE, "BM_GETSTATE"},
        {BM_SETSTATE, "BM_SETSTATE"},
        {DM_GETDEFID, "DM_GETDEFID"},
    };
    const auto found = names.find(message);
    return found == names.end() ? nullptr : found->second;
}

std::string NameOf(HWND window)
{
    const auto found = s_names.find(window);
    return found == s_names.end() ? (window ? "other" : "null") : found->second;
}

// Builds one line from the window's name, the message's name or hex number, and the details that
// the switch formats. Does nothing while the log is not open.
void Write(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!s_log)
        return;
    std::string line = NameOf(window) + " ";
    const char *name = MessageName(message);
    char text[160];
    if (name) {
        line += name;
    } else {
        std::snprintf(text, sizeof(text), "0x%04X", message);
        // Copied into the line at once, because the switch below reuses the same buffer for the
        // details.
        line += text;
    }
    switch (message) {
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        std::snprintf(text, sizeof(text), " %s %u 0x%X", NameOf(item->hwndItem).c_str(), item->itemAction,
                      item->itemState);
        break;
    }
    case WM_COMMAND:
        std::snprintf(text, sizeof(text), " %u %u %s", LOWORD(wParam), HIWORD(wParam),
                      NameOf(reinterpret_cast<HWND>(lParam)).c_str());
        break;
    // wParam is the window under the cursor; lParam holds the hit-test code in its low word and
    // the mouse message that caused this one in its high word.
    case WM_SETCURSOR: {
        const char *mouse = MessageName(HIWORD(lParam));
        std::snprintf(text, sizeof(text), " %s %u %s", NameOf(reinterpret_cast<HWND>(wParam)).c_str(),
                      LOWORD(lParam), mouse ? mouse : "?");
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
        // The focus messages carry the other window in wParam, the one losing or gaining the
        // focus, but WM_CAPTURECHANGED carries the new capture window in lParam.
        std::snprintf(text, sizeof(text), " %s",
                      NameOf(reinterpret_cast<HWND>(message == WM_CAPTURECHANGED ? lParam : wParam)).c_str());
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The coordinates are signed: with the mouse captured, a point just left of the window has
        // the low word 0xFFFF, which the cast logs as -1 and not 65535.
        std::snprintf(text, sizeof(text), " 0x%X %d %d", static_cast<unsigned>(wParam),
                      static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        break;
    default:
        std::snprintf(text, sizeof(text), " 0x%llX 0x%llX", static_cast<unsigned long long>(wParam),
                      static_cast<unsigned long long>(lParam));
        break;
    }
    line += text;
    std::fprintf(s_log, "%s\n", line.c_str());
    // Flushed after each line, so that another process can follow the log while the program runs.
    std::fflush(s_log);
}

// Marks a stage of the run. The leading "--" tells these lines from message lines. Unlike Write,
// it needs the log to be open.
void Note(const char *text)
{
    std::fprintf(s_log, "-- %s\n", text);
    std::fflush(s_log);
}

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Write(window, message, wParam, lParam);
    return CallWindowProcA(s_replaced[window], window, message, wParam, lParam);
}

// Names the window and puts LoggingProc in front of its procedure. Use it once per window, or
// LoggingProc would be stored as its own predecessor and call itself without end.
void LogMessagesOf(HWND window, const char *name)
{
    s_names[window] = name;
    s_replaced[window] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LoggingProc)));
}

// Returning FALSE leaves a message to the dialog manager's default handling; TRUE says it was
// handled here.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The modal call gives its caller no handle, so the dialog is named here, at the first message
    // that arrives, before that message is written.
    if (!s_names.count(dialog))
        s_names[dialog] = "dialog";
    Write(dialog, message, wParam, lParam);
    switch (message) {
    case WM_INITDIALOG: {
        // The controls already exist when WM_INITDIALOG arrives, so the button can be found. Its
        // earlier messages are not in the log.
        LogMessagesOf(GetDlgItem(dialog, IDOK), "okbutton");
        // Centred over the owner, as the album centres its dialogs.
        RECT owner{};
        RECT own{};
        GetWindowRect(GetParent(dialog), &owner);
        GetWindowRect(dialog, &own);
        // Uses the owner's right and bottom edges as its width and height, which holds because the
        // main window is placed at (0, 0). With an owner 1024 wide, a dialog 300 wide gets x =
        // (1024 - 300) / 2 = 362.
        MoveWindow(dialog, (owner.right - (own.right - own.left)) / 2, (owner.bottom - (own.bottom - own.top)) / 2,
                   own.right - own.left, own.bottom - own.top, FALSE);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        FillRect(item->hDC, &item->rcItem,
                 static_cast<HBRUSH>(GetStockObject((item->itemState & ODS_SELECTED) ? BLACK_BRUSH : GRAY_BRUSH)));
        return TRUE;
    }
    case WM_COMMAND:
        // The template has no Cancel button, but the dialog manager turns Escape into IDCANCEL, so
        // both ids must close the dialog. The id becomes the result that MainProc logs.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Write(window, message, wParam, lParam);
    switch (message) {
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        // Black while pressed and white otherwise, so the button's state can be seen on the
        // screen; the dialog's button uses gray in place of white.
        FillRect(item->hDC, &item->rcItem,
                 static_cast<HBRUSH>(GetStockObject((item->itemState & ODS_SELECTED) ? BLACK_BRUSH : WHITE_BRUSH)));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kButtonId) {
            // The template must stay alive while the dialog is built from it, so the vector is
            // kept in a local and not passed as a temporary.
            const std::vector<WORD> words = controls_test::HintTemplate();
            // Does not return until EndDialog is called. Meanwhile the dialog's own message loop
            // runs, and MainProc can be entered again for messages to the main window.
            const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                                                           reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), window,
                                                           DialogProc, 0);
            std::fprintf(s_log, "-- dialog result %lld\n", static_cast<long long>(result));
            std::fflush(s_log);
        }
        return 0;
    case WM_KEYDOWN:
        // Key messages carry virtual key codes, which equal the capital letter, so Q works with or
        // without Shift.
        if (wParam == 'Q')
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Makes GetMessageA in WinMain return 0, which ends the loop.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

// The order matters: the log is opened before any window can send a message, and the button is
// created and hooked while the main window is still hidden, so the messages of the first showing
// are recorded.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    s_log = std::fopen("demo_log.txt", "w");
    if (!s_log)
        return 1;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = MainProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = "DemoMain";
    RegisterClassExA(&windowClass);
    s_names[nullptr] = "null";
    HWND main = CreateWindowExA(0, "DemoMain", "Vellumora demo", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr,
                                instance, nullptr);
    if (!main)
        return 1;
    s_names[main] = "main";
    // For a child window the menu argument carries the control id, hence the casts.
    HWND button = CreateWindowExA(0, "button", "Press", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 100, 100, 200, 80, main,
                                  reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kButtonId)), instance, nullptr);
    if (!button)
        return 1;
    LogMessagesOf(button, "button");
    ShowWindow(main, showCommand);
    // Sends a pending WM_PAINT straight to the window without going through the queue, so the main
    // window's first paint comes before "ready" in the log.
    UpdateWindow(main);
    Note("ready");

    MSG message{};
    // GetMessageA returns 0 for WM_QUIT and -1 on an error; testing for more than 0 stops on both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    Note("end");
    std::fclose(s_log);
    // For WM_QUIT this is the value given to PostQuitMessage, here 0.
    return static_cast<int>(message.wParam);
}
