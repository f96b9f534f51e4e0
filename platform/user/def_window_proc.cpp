// The default handling of window messages.
#include "user/activation.h"
#include "user/window_class.h"
#include "user/window_tree.h"
#include "win32.h"

#include <algorithm>
#include <cstring>

using namespace platform::user;

namespace {

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// A click on a window disabled under a modal pop-up brings that pop-up forward.
void ActivateEnabledPopup(Window *top)
{
    // Only the first match is activated. A pop-up that is itself disabled is passed over.
    for (Window *w : WindowTree::Instance().TopLevelWindows())
        if (w->owner == top && w->Visible() && w->Enabled()) {
            Activation::Instance().Activate(w->handle, WA_ACTIVE);
            return;
        }
}

// When the parent's procedure passes the message on to the default handling, the question climbs
// on up to the top-level window before any class cursor is set.
LRESULT SetCursorDefault(HWND window, Window *w, WPARAM wParam, LPARAM lParam)
{
    auto &tree = WindowTree::Instance();
    // As observed: a child asks its parent first, with the same parameters; a TRUE
    // there ends it, else the class cursor is set (TRUE) if the class has one.
    if (!tree.IsTopLevel(w) && SendMessageA(w->parent->handle, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // The parent's handler may have destroyed this window, so it is looked up again by handle
    // before being used.
    if ((w = tree.Find(window)) == nullptr)
        return FALSE;
    // The hit code is a signed word: HTERROR is -2 and arrives as 0xFFFE, which would not compare
    // equal without the cast.
    const auto code = static_cast<SHORT>(LOWORD(lParam));
    if (code == HTERROR) {
        // The high word carries the mouse message that caused this one, so mere movement over the
        // window raises nothing.
        if (IsButtonDown(HIWORD(lParam)) && tree.IsTopLevel(w))
            ActivateEnabledPopup(w);
        return FALSE;
    }
    if (code == HTCLIENT && w->windowClass->cursor != nullptr) {
        SetCursor(w->windowClass->cursor);
        return TRUE;
    }
    return FALSE;
}

} // namespace

// Returns 0 for an unknown handle and for messages without a case here. Several cases send or post
// further messages, so a window procedure that keeps one of those to itself also stops what
// follows from it.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto &tree = WindowTree::Instance();
    Window *w = tree.Find(window);
    if (w == nullptr)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto *create = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        // A name may be a resource number in place of a pointer; such a value must not be read as
        // a string.
        if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
            w->text = create->lpszName;
        // FALSE here would make the creation of the window fail.
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are reserved for the system and must be masked off:
        // 0xF063 still counts as SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    // Bit 29 of lParam tells that Alt is held. The command is posted, so the key message is
    // finished before the closing starts; it then runs through WM_SYSCOMMAND and WM_CLOSE to
    // DestroyWindow.
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window of the focus (a dialog, not its button).
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            PostMessageA(tree.TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Even with nothing to draw, this pair is needed: it validates the update region, without
        // which WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->windowClass->background;
        // Returning 0 tells the sender that the background has not been erased.
        if (brush == nullptr)
            return 0;
        const RECT client = w->ClientRect();
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_SETCURSOR:
        return SetCursorDefault(window, w, wParam, lParam);
    case WM_NCHITTEST: {
        // The casts keep the sign, as screen coordinates can be negative: 0xFFFF is -1, not 65535.
        const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const RECT r = tree.ScreenRect(w);
        // The right and bottom edges lie outside: a window from 10 to 110 is hit at 10 to 109.
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom ? HTCLIENT
                                                                                                : HTNOWHERE;
    }
    case WM_MOUSEACTIVATE:
        if (!tree.IsTopLevel(w)) {
            // The parent's answer wins unless it is 0, which is none of the MA_ values.
            const LRESULT parentAnswer = SendMessageA(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (parentAnswer != 0)
                return parentAnswer;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // A non-zero high word means the window is minimized, and it then gets no focus.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0)
            SetFocus(window);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_WINDOWPOSCHANGED: {
        const auto *position = reinterpret_cast<const WINDOWPOS *>(lParam);
        if (position == nullptr)
            return 0;
        // WM_MOVE and WM_SIZE arise here, so a procedure that handles WM_WINDOWPOSCHANGED without
        // calling this function does not get them from it.
        if ((position->flags & SWP_NOMOVE) == 0)
            SendMessageA(window, WM_MOVE, 0, MAKELPARAM(position->x, position->y));
        if ((position->flags & SWP_NOSIZE) == 0)
            SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(position->cx, position->cy));
        return 0;
    }
    case WM_CANCELMODE:
        // Another window's capture is left alone.
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_SETTEXT: {
        const auto *text = reinterpret_cast<const char *>(lParam);
        w->text = text != nullptr ? text : "";
        return TRUE;
    }
    case WM_GETTEXT: {
        auto *buffer = reinterpret_cast<char *>(lParam);
        // A size of 0 must end here, because the subtraction below would wrap round to a huge
        // length.
        if (buffer == nullptr || wParam == 0)
            return 0;
        // Leaves room for the terminator: "Hello" into a buffer of 4 copies "Hel" and returns 3.
        const std::size_t length = std::min(w->text.size(), static_cast<std::size_t>(wParam) - 1);
        std::memcpy(buffer, w->text.data(), length);
        buffer[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    default:
        return 0;
    }
}
