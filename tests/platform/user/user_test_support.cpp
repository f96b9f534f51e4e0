/*
 * Creates test windows whose shared window procedure writes watched messages as text lines, and
 * lets tests drive and inspect them. Make registers the window classes on first use and creates a
 * window; its messages are logged, offered to the current handler and, if unanswered, given to the
 * default procedure. The names, the watched set, the lines and the handler are global and kept
 * without a lock, so they belong to one thread and last until replaced. A test usually calls Watch
 * to choose messages and drop old lines, acts, calls Pump to deliver what waits, and reads the
 * result with Take.
 */
#include "user_test_support.h"

#include "sdl/screen.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace user_test {

namespace {

// Destroying a window does not remove its entry, so lines written during destruction still find
// the name.
std::map<HWND, std::string> &Names()
{
    static std::map<HWND, std::string> names;
    return names;
}

std::set<UINT> &Watched()
{
    static std::set<UINT> watched;
    return watched;
}

std::vector<std::string> &Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

Handler &CurrentHandler()
{
    static Handler handler;
    return handler;
}

// Carries the name from Make into the window procedure, because messages arrive before
// CreateWindowExA has returned the handle.
std::string PendingName;

std::string MessageName(UINT message)
{
    static const std::map<UINT, std::string> names{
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
        {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
        {WM_ENDSESSION, "WM_ENDSESSION"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
    };
    const auto it = names.find(message);
    if (it != names.end())
        return it->second;
    // Private messages are written as an offset, so WM_USER itself reads "WM_USER+0" and 1025
    // reads "WM_USER+1".
    if (message >= WM_USER)
        return "WM_USER+" + std::to_string(message - WM_USER);
    return "0x" + std::to_string(message);
}

// Each half is read as a signed 16-bit number, so a point left of or above the origin stays
// negative: a low word of 0xFFFB gives -5. WM_SIZE uses the same packing for width and height.
std::string Point(LPARAM lParam)
{
    return std::to_string(static_cast<SHORT>(LOWORD(lParam))) + "," + std::to_string(static_cast<SHORT>(HIWORD(lParam)));
}

// The parameters worth reading in a log line.
std::string Details(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        return " " + std::to_string(LOWORD(wParam));
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_SHOWWINDOW:
    case WM_ENABLE:
        return " " + std::to_string(wParam);
    // For both focus messages wParam is the other window: the one that lost the focus or the one
    // that gets it. It is null, written "0", when there is none.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return " " + NameOf(reinterpret_cast<HWND>(wParam));
    case WM_CAPTURECHANGED:
        return " " + NameOf(reinterpret_cast<HWND>(lParam));
    // wParam is the window under the cursor. The low word of lParam is the hit-test code, which
    // can be negative, and the high word is the mouse message that caused the call.
    case WM_SETCURSOR:
        return " " + NameOf(reinterpret_cast<HWND>(wParam)) + " " + std::to_string(static_cast<SHORT>(LOWORD(lParam))) +
               " " + MessageName(HIWORD(lParam));
    case WM_MOUSEACTIVATE:
        return " " + NameOf(reinterpret_cast<HWND>(wParam)) + " " + MessageName(HIWORD(lParam));
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return " " + Point(lParam) + " " + std::to_string(wParam);
    case WM_SIZE:
    case WM_MOVE:
        return " " + Point(lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return " " + std::to_string(wParam);
    case WM_CHAR:
        // The character goes in as it is, so Return puts a real "\r" in the line.
        return " " + std::string(1, static_cast<char>(wParam));
    case WM_SYSCOMMAND: {
        // Room for a space, "0x", up to eight digits and the ending zero, 12 bytes in all.
        char command[16];
        std::snprintf(command, sizeof command, " 0x%04x", static_cast<unsigned>(wParam));
        return command;
    }
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
        return " " + std::to_string(wParam) + " " + std::to_string(lParam);
    default:
        return "";
    }
}

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The first message of a new window claims the waiting name. It is cleared at once, so that a
    // further window created while this one is still being made does not take it too.
    if (message == WM_NCCREATE && !PendingName.empty()) {
        Names()[window] = PendingName;
        PendingName.clear();
    }
    // Written before the message is handled, so messages sent during the handling appear after the
    // one that caused them.
    if (Watched().empty() || Watched().contains(message))
        Lines().push_back(NameOf(window) + " " + MessageName(message) + Details(message, wParam, lParam));
    // A handler that returns no value lets the message go on to the default procedure; a returned
    // value, zero included, is the final answer.
    if (CurrentHandler())
        if (const auto answer = CurrentHandler()(window, message, wParam, lParam))
            return *answer;
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterClasses()
{
    // A static initializer runs once per process. Make calls this for each window, and registering
    // the same name again would fail.
    static const bool registered = [] {
        for (const char *name : {"logged", "logged-dbl"}) {
            WNDCLASSEXA c{};
            c.cbSize = sizeof(c);
            c.style = std::string(name) == "logged-dbl" ? CS_DBLCLKS : 0;
            c.lpfnWndProc = LoggingProc;
            // Room for two pointer-sized fields, at offsets 0 and sizeof(LONG_PTR), which the
            // tests of the extra bytes rely on.
            c.cbWndExtra = 2 * sizeof(LONG_PTR);
            // Default erasing uses this brush; the paint tests expect white from it.
            c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            c.lpszClassName = name;
            RegisterClassExA(&c);
        }
        return true;
    }();
    (void)registered;
}

} // namespace

void StartLayer()
{
    // Has to be set before SDL's video starts, since SDL chooses its driver then. The last
    // argument overrides a value from the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RegisterClasses();
}

HWND Make(const std::string &name, DWORD style, RECT rect, HWND parent, const char *className, LONG_PTR id,
          LPVOID param)
{
    StartLayer();
    PendingName = name;
    // The rectangle holds edges, while the call wants a size: {10, 20, 40, 60} becomes 30 by 40 at
    // (10, 20). For a child window the menu parameter carries the control id.
    HWND window = CreateWindowExA(0, className, name.c_str(), style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(id), nullptr, param);
    // If creation fails before WM_NCCREATE, nobody has claimed the name, and the next window would
    // get it.
    PendingName.clear();
    return window;
}

void Name(HWND window, const std::string &name)
{
    Names()[window] = name;
}

std::string NameOf(HWND window)
{
    // "0" stands for no window and "?" for a window without a name, so the log keeps the two
    // apart.
    if (window == nullptr)
        return "0";
    const auto it = Names().find(window);
    return it != Names().end() ? it->second : "?";
}

void Watch(std::initializer_list<UINT> messages)
{
    Watched() = std::set<UINT>(messages);
    Lines().clear();
}

std::vector<std::string> Take()
{
    std::vector<std::string> taken;
    // Swapping with an empty list hands over the lines and clears the log in one step.
    taken.swap(Lines());
    return taken;
}

void SetHandler(Handler handler)
{
    // The old function object is destroyed here, so a handler must not replace itself while it
    // runs.
    CurrentHandler() = std::move(handler);
}

void Pump()
{
    MSG message;
    // Peeking ends the loop when nothing waits, where GetMessageA would block. The limit ends it
    // when a window never validates its area, as its WM_PAINT would then come back endlessly.
    for (int i = 0; i < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        // Queues the WM_CHAR for a key press, which a later turn of this same loop retrieves.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

std::uint32_t PixelAt(int x, int y)
{
    const auto surface = platform::sdl::Screen::Instance().Framebuffer();
    // Pixels take four bytes, with blue first, then green and red; the stride counts bytes. Bytes
    // 1, 2, 3 give 0x030201. The point is not checked, so it has to lie on the screen.
    const BYTE *p = surface.pixels + y * surface.stride + x * 4;
    return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
}

void FillWindow(HWND window, int stockBrush)
{
    // Draws at once, outside WM_PAINT, and does not validate a waiting update area. A test that
    // wants its colour to last pumps the first paint before calling this.
    HDC dc = GetDC(window);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(stockBrush)));
    ReleaseDC(window, dc);
}

} // namespace user_test
