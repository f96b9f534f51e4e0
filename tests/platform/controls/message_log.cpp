/*
 * Records the messages of a parent window and of chosen other windows as text lines in one shared
 * list, which tests compare with an expected sequence. The parent's class procedure logs what it
 * receives itself, while LogMessagesOf puts LoggingProc in front of a window's existing procedure.
 * StartHeadlessLayer must run before CreateLoggingWindow, because it registers the class used
 * there. Pump delivers what is queued, and TakeLog then hands over the lines and empties the list.
 */
#include "message_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace controls_test {

void (*g_onCommand)(HWND parent) = nullptr;

namespace {

// The procedure each window had before LogMessagesOf, to which LoggingProc passes every message.
std::map<HWND, WNDPROC> s_replaced;

std::string Hex(UINT value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        Log().push_back("DI " + std::to_string(item->itemAction) + " " + Hex(item->itemState));
        return TRUE;
    }
    case WM_CTLCOLORBTN:
        Log().push_back("CTLCOLORBTN");
        break;
    case WM_ENABLE:
        Log().push_back("ENABLE " + std::to_string(wParam));
        break;
    case WM_COMMAND: {
        const auto from = reinterpret_cast<HWND>(lParam);
        // The low word is the control id and the high word the notification code, so wParam 1 with
        // a null lParam gives "COMMAND 1 0 null".
        Log().push_back("COMMAND " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)) +
                        (from == nullptr ? " null" : " button"));
        // Runs after the line is logged, so messages caused by the hook come later in the log.
        if (g_onCommand)
            g_onCommand(window);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS: Log().push_back("SETFOCUS"); break;
    case WM_KILLFOCUS: Log().push_back("KILLFOCUS"); break;
    case BM_SETSTATE: Log().push_back("BM_SETSTATE " + std::to_string(wParam)); break;
    case WM_CAPTURECHANGED: Log().push_back("CAPTURECHANGED"); break;
    case WM_PAINT: Log().push_back("PAINT"); break;
    default: break;
    }
    return CallWindowProcA(s_replaced[window], window, message, wParam, lParam);
}

} // namespace

std::vector<std::string> &Log()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> TakeLog()
{
    std::vector<std::string> kept;
    const std::vector<std::string> &log = Log();
    for (std::size_t i = 0; i < log.size(); ++i) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (log[i].rfind("DI ", 0) == 0) {
            EXPECT_TRUE(i > 0 && log[i - 1] == "CTLCOLORBTN") << "no WM_CTLCOLORBTN before " << log[i];
        }
        if (log[i] != "CTLCOLORBTN")
            kept.push_back(log[i]);
    }
    Log().clear();
    return kept;
}

void StartHeadlessLayer()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WNDCLASSEXA parent{};
    parent.cbSize = sizeof(parent);
    parent.lpfnWndProc = ParentProc;
    parent.hInstance = GetModuleHandleA(nullptr);
    parent.lpszClassName = "LoggingParent";
    RegisterClassExA(&parent);
}

HWND CreateLoggingWindow(int x, int y, int width, int height)
{
    return CreateWindowExA(0, "LoggingParent", "Parent", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

void LogMessagesOf(HWND window)
{
    // Call this once per window: a second call would store LoggingProc as its own predecessor and
    // recurse without end.
    s_replaced[window] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LoggingProc)));
}

void Pump()
{
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace controls_test
