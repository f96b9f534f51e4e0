// The window calls: creation and destruction, showing, placement, relations, the
// window's fields, and the few that also reach windows of another running copy.
#include "sdl/screen.h"
#include "user/activation.h"
#include "user/foreign_windows.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/pointer.h"
#include "user/window_class.h"
#include "user/window_position.h"
#include "user/window_tree.h"
#include "win32.h"

#include <algorithm>
#include <cstring>

using namespace platform::user;

namespace {

WindowTree &Tree()
{
    return WindowTree::Instance();
}

// Sets the last error for the caller, which then just returns its failure value. Calls for which
// an unknown window is an ordinary answer, such as IsWindow, use Find directly.
Window *FindOrFail(HWND window)
{
    Window *w = Tree().Find(window);
    if (w == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// A call on a window of another process, answered by that process.
LONG_PTR AskForeign(HWND window, ForeignWindows::Request request, LONG_PTR argument = 0)
{
    const auto answer = ForeignWindows::Instance().Ask(window, request, argument);
    // No answer is treated like a window that does not exist. An answer with an error still hands
    // on its result, and one without leaves the last error as it was.
    if (!answer) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (answer->error != 0)
        SetLastError(answer->error);
    return answer->result;
}

// Copies handles out of a list of pointers so that a loop may send messages. A handler can destroy
// windows and leave the pointers dangling, while a handle can be looked up again.
std::vector<HWND> HandlesOf(const std::vector<Window *> &windows)
{
    std::vector<HWND> handles;
    for (const Window *w : windows)
        handles.push_back(w->handle);
    return handles;
}

// WM_DESTROY goes to the window first, then to its children.
void SendDestroy(HWND window)
{
    SendMessageA(window, WM_DESTROY, 0, 0);
    // The window is looked up after the message because its handler may have destroyed it. Each
    // child is checked again too, since the handler of an earlier sibling may have removed it.
    if (Window *w = Tree().Find(window))
        for (HWND child : HandlesOf(w->children))
            if (Tree().Find(child) != nullptr)
                SendDestroy(child);
}

// WM_NCDESTROY goes to the children first; then the window is gone.
void FreeWindow(HWND window)
{
    auto &tree = Tree();
    // Freeing a child takes it out of the list, so the first child is taken until none remain. The
    // window is found anew on each pass, since the handlers that run in between can change the
    // tree.
    for (Window *w = tree.Find(window); w != nullptr && !w->children.empty(); w = tree.Find(window))
        FreeWindow(w->children.front()->handle);
    if (tree.Find(window) == nullptr)
        return;
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    Window *w = tree.Find(window);
    if (w == nullptr)
        return;
    // A WM_NCDESTROY handler can still have created children, and these must go before their
    // parent.
    while (!w->children.empty())
        FreeWindow(w->children.front()->handle);
    // The other holders of the handle drop it while the window is still linked, because losing the
    // capture sends it one more message.
    Pointer::Instance().Forget(window);
    Activation::Instance().Forget(window);
    MessageQueue::Instance().Purge(window);
    tree.Unlink(w);
    // Balances the increment in CreateWindowExA. It has to come before Free, after which `w` may
    // no longer be read.
    --w->windowClass->windows;
    tree.Free(w);
}

bool IsMinimizing(int command)
{
    return command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE ||
           command == SW_FORCEMINIMIZE;
}

bool Activates(int command)
{
    // Names the commands that leave the activation alone; others, such as SW_SHOW, SW_RESTORE and
    // also SW_SHOWMINIMIZED, count as activating.
    return command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
           command != SW_MINIMIZE && command != SW_FORCEMINIMIZE;
}

bool ReadExtra(const Window *w, int index, void *value, std::size_t size)
{
    // The test for a negative index comes first because the cast would wrap: -4 with a size of 8
    // would come out as 4 and pass. With 8 extra bytes, a 4-byte value fits at indexes 0 to 4.
    if (index < 0 || static_cast<std::size_t>(index) + size > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    // Copied bytewise, since the index need not be aligned for the value.
    std::memcpy(value, w->extra.data() + index, size);
    return true;
}

bool WriteExtra(Window *w, int index, const void *value, std::size_t size)
{
    // Same limits as in ReadExtra. The callers read the old value at the same index and size
    // first, so for them this test has already passed.
    if (index < 0 || static_cast<std::size_t>(index) + size > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    std::memcpy(w->extra.data() + index, value, size);
    return true;
}

HWND ParentOrOwner(const Window *w)
{
    // The parent of a top-level window is the desktop, which is not reported; its owner takes that
    // place, or null if it has none.
    if (Tree().IsTopLevel(w))
        return w->owner != nullptr ? w->owner->handle : nullptr;
    return w->parent->handle;
}

} // namespace

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto &tree = Tree();
    WindowClass *windowClass = ClassRegistry::Instance().Find(className);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window *parentWindow = &tree.Desktop();
    Window *owner = nullptr;
    if (style & WS_CHILD) {
        if (parent == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        parentWindow = FindOrFail(parent);
        if (parentWindow == nullptr)
            return nullptr;
    } else if (parent != nullptr) {
        // A top-level window is owned by the top-level window of the one given.
        Window *given = FindOrFail(parent);
        if (given == nullptr)
            return nullptr;
        // Owners are top-level windows, so passing the handle of a button inside a dialog makes
        // the dialog the owner.
        owner = tree.TopLevelOf(given);
    }
    const bool topLevel = parentWindow == &tree.Desktop();
    // The default in `x` settles `y` as well, and the default in `width` settles `height`,
    // whatever the caller passed there.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = topLevel ? platform::sdl::Screen::kWidth : 0;
        height = topLevel ? platform::sdl::Screen::kHeight : 0;
    }
    Window *w = tree.Allocate();
    if (w == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    w->windowClass = windowClass;
    w->procedure = windowClass->procedure;
    // The window becomes visible once it is made, through ShowWindow.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->exStyle = exStyle;
    w->owner = owner;
    // Negative sizes are raised to 0 so that the edges never cross: x 10 with width -5 gives
    // 10..10.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // For a child window the menu argument carries its control id.
    w->id = topLevel ? 0 : reinterpret_cast<LONG_PTR>(menu);
    w->instance = instance;
    w->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    // Counted before the first message goes out, so the failure paths below, which end in
    // FreeWindow, take back exactly this one.
    ++windowClass->windows;
    tree.Link(w, parentWindow);
    // Handlers may destroy the window during any of the messages below. The handle is what stays
    // usable, and `w` is looked up again before it is next read.
    const HWND handle = w->handle;
    if (topLevel) {
        // A captioned window is a window on the desktop; any other top-level window
        // is shown over the whole desktop.
        platform::sdl::Screen::Instance().Open(windowName, (style & WS_CAPTION) == WS_CAPTION);
        ForeignWindows::Instance().Listen();
    }

    // The structure shows the style as the caller asked for it, with WS_VISIBLE, although the
    // window itself does not have that bit yet. Height comes before width and y before x in its
    // layout.
    CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                         className, exStyle};
    // A refusal here frees the window without WM_DESTROY, whereas -1 from WM_CREATE takes the full
    // way through DestroyWindow.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        FreeWindow(handle);
        return nullptr;
    }
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if ((w = tree.Find(handle)) == nullptr)
        return nullptr;
    // The rectangle was set directly and not through PositionWindow, so the first size and
    // position are announced here.
    SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Width(), w->Height()));
    if ((w = tree.Find(handle)) == nullptr)
        return nullptr;
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    // The handlers may have destroyed the window by now, and a dead handle must not be returned as
    // a success.
    return tree.Find(handle) != nullptr ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND window)
{
    auto &tree = Tree();
    if (WindowTree::IsForeign(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    Window *w = FindOrFail(window);
    if (w == nullptr)
        return FALSE;
    // A handler that runs during the destruction may call this again for the same window; the
    // nested call reports success and does nothing.
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    const bool topLevel = tree.IsTopLevel(w);
    // Hiding it hands the focus and the activation on and uncovers what lies behind.
    if (w->Visible())
        PositionWindow(w, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW | (topLevel ? 0 : SWP_NOACTIVATE));
    else if (topLevel)
        Activation::Instance().ActivateOther(window);
    if (topLevel) {
        // Owned windows go before their owner. Their handles are gathered first because each
        // DestroyWindow changes the list being walked, and the windows that they own in turn go in
        // the nested calls.
        std::vector<HWND> owned;
        for (Window *top : tree.TopLevelWindows())
            if (top->owner != nullptr && top->owner->handle == window)
                owned.push_back(top->handle);
        for (HWND o : owned)
            DestroyWindow(o);
    }
    // The hiding and the owned windows have run handlers, so the window may be gone already.
    if ((w = tree.Find(window)) == nullptr)
        return TRUE;
    // Capture and focus are taken from the whole subtree before WM_DESTROY goes out, so no window
    // being destroyed still holds them when that message arrives.
    std::vector<HWND> subtree = HandlesOf(tree.Descendants(w));
    subtree.push_back(window);
    auto within = [&](HWND h) { return h != nullptr && std::find(subtree.begin(), subtree.end(), h) != subtree.end(); };
    if (within(Pointer::Instance().Capture()))
        Pointer::Instance().ReleaseCapture();
    if (within(Activation::Instance().Focus()))
        Activation::Instance().MoveFocus(nullptr);
    SendDestroy(window);
    FreeWindow(window);
    // Done after the subtree has left the tree. Contexts of the remaining windows get the clips
    // that now apply, and those of destroyed windows an empty one.
    Painting::Instance().RefreshPlacements();
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND window, int command)
{
    if (WindowTree::IsForeign(window))
        return static_cast<BOOL>(AskForeign(window, ForeignWindows::Request::Show, command));
    auto &tree = Tree();
    Window *w = FindOrFail(window);
    if (w == nullptr)
        return FALSE;
    // This is the return value: it tells whether the window was visible before and not whether the
    // call worked, so showing a hidden window returns FALSE.
    const bool wasVisible = w->Visible();
    const bool topLevel = tree.IsTopLevel(w);
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window, in which case there is nothing
        // left to hide.
        if ((w = tree.Find(window)) != nullptr)
            PositionWindow(w, nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        return TRUE;
    }
    // Top-level windows are minimised and restored with the desktop window that
    // shows them all.
    auto &screen = platform::sdl::Screen::Instance();
    if (topLevel && IsMinimizing(command))
        screen.Minimize();
    if (topLevel && command == SW_RESTORE && screen.IsMinimized())
        screen.Restore();
    // The message goes out only when the visibility changes, so showing a visible window again
    // does not send it.
    if (!wasVisible) {
        SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
        if ((w = tree.Find(window)) == nullptr)
            return FALSE;
    }
    if (topLevel)
        screen.Show();
    // The zeros passed for place and size mean nothing, because the flags tell PositionWindow to
    // keep both, along with the order.
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (wasVisible ? 0 : SWP_SHOWWINDOW);
    // Child windows are never activated from here, whatever the command.
    if (!topLevel || !Activates(command))
        flags |= SWP_NOACTIVATE;
    PositionWindow(w, nullptr, 0, 0, 0, 0, flags);
    return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Window *w = FindOrFail(window);
    return w != nullptr ? PositionWindow(w, insertAfter, x, y, width, height, flags) : FALSE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    Window *w = FindOrFail(window);
    if (w == nullptr)
        return FALSE;
    // The order among the siblings and the activation stay as they are; `repaint` decides only
    // whether the redraw is suppressed.
    return PositionWindow(w, nullptr, x, y, width, height,
                          SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect)
{
    const Window *w = FindOrFail(window);
    if (w == nullptr || rect == nullptr)
        return FALSE;
    *rect = Tree().ScreenRect(w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect)
{
    const Window *w = FindOrFail(window);
    if (w == nullptr || rect == nullptr)
        return FALSE;
    *rect = w->ClientRect();
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window)
{
    if (WindowTree::IsForeign(window))
        return static_cast<BOOL>(AskForeign(window, ForeignWindows::Request::IsWindow));
    return Tree().Find(window) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND window)
{
    if (WindowTree::IsForeign(window))
        return static_cast<BOOL>(AskForeign(window, ForeignWindows::Request::IsVisible));
    const Window *w = Tree().Find(window);
    // Asks the tree and not the window's own WS_VISIBLE bit, which is what ShowWindow reports.
    return w != nullptr && Tree().IsShown(w) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND window)
{
    if (WindowTree::IsForeign(window))
        return static_cast<BOOL>(AskForeign(window, ForeignWindows::Request::IsIconic));
    const Window *w = Tree().Find(window);
    if (w == nullptr)
        return FALSE;
    if (w->style & WS_MINIMIZE)
        return TRUE;
    // ShowWindow minimises the shared desktop window and not the single one, so each top-level
    // window counts as iconic while that is minimised.
    return Tree().IsTopLevel(w) && platform::sdl::Screen::Instance().IsMinimized() ? TRUE : FALSE;
}

BOOL WINAPI IsChild(HWND parent, HWND window)
{
    auto &tree = Tree();
    // The climb ends at the top-level window, so the desktop never matches and ownership does not
    // count. It begins with the parent, so a window is not its own child.
    for (const Window *w = tree.Find(window); w != nullptr && !tree.IsTopLevel(w); w = w->parent)
        if (w->parent->handle == parent)
            return TRUE;
    return FALSE;
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable)
{
    if (WindowTree::IsForeign(window))
        return static_cast<BOOL>(AskForeign(window, ForeignWindows::Request::Enable, enable));
    auto &tree = Tree();
    Window *w = FindOrFail(window);
    if (w == nullptr)
        return FALSE;
    // The return value is the state before the call. If that already matches the request, no
    // message is sent.
    const bool wasDisabled = !w->Enabled();
    if (enable && wasDisabled) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendMessageA(window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Sent while the window is still enabled, so that it can end a drag or a capture first.
        // The handler may destroy the window, hence the new lookup.
        SendMessageA(window, WM_CANCELMODE, 0, 0);
        if ((w = tree.Find(window)) == nullptr)
            return FALSE;
        w->style |= WS_DISABLED;
        // A disabled window cannot keep the focus, nor can its children.
        const HWND focus = Activation::Instance().Focus();
        if (focus == window || IsChild(window, focus))
            Activation::Instance().MoveFocus(nullptr);
        SendMessageA(window, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND window)
{
    if (WindowTree::IsForeign(window))
        return static_cast<BOOL>(AskForeign(window, ForeignWindows::Request::IsEnabled));
    const Window *w = Tree().Find(window);
    return w != nullptr && w->Enabled() ? TRUE : FALSE;
}

BOOL WINAPI SetForegroundWindow(HWND window)
{
    if (WindowTree::IsForeign(window))
        return static_cast<BOOL>(AskForeign(window, ForeignWindows::Request::SetForeground));
    Window *w = FindOrFail(window);
    if (w == nullptr)
        return FALSE;
    // Activation works on top-level windows, so the handle of a child stands for the window around
    // it.
    const HWND top = Tree().TopLevelOf(w)->handle;
    platform::sdl::Screen::Instance().Raise();
    auto &activation = Activation::Instance();
    activation.ClaimDesktopFocus();
    activation.Activate(top, WA_ACTIVE);
    return TRUE;
}

HWND WINAPI GetParent(HWND window)
{
    const Window *w = FindOrFail(window);
    return w != nullptr ? ParentOrOwner(w) : nullptr;
}

HWND WINAPI GetWindow(HWND window, UINT relation)
{
    const Window *w = FindOrFail(window);
    if (w == nullptr)
        return nullptr;
    // Siblings are kept front to back, so next means behind and previous means in front. Among A,
    // B, C the window B has C as its next and A as its previous. Past either end the answer is
    // null, with no error set.
    const auto &siblings = w->parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), w);
    switch (relation) {
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    case GW_HWNDNEXT:
        return at + 1 != siblings.end() ? (*(at + 1))->handle : nullptr;
    case GW_HWNDPREV:
        return at != siblings.begin() ? (*(at - 1))->handle : nullptr;
    case GW_OWNER:
        return w->owner != nullptr ? w->owner->handle : nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI WindowFromPoint(POINT point)
{
    const Hit hit = Tree().HitTest(point);
    return hit.window != nullptr ? hit.window->handle : nullptr;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index)
{
    const Window *w = FindOrFail(window);
    if (w == nullptr)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    // Yields the parent for a child window and the owner for a top-level one.
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(ParentOrOwner(w));
    case GWLP_ID:
        return w->id;
    case GWLP_USERDATA:
        return w->userData;
    case GWL_STYLE:
        // The cast to LONG makes the value signed before it is widened, so a style with the top
        // bit set, as WS_POPUP has it, comes back negative.
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    // Other indexes are offsets into the extra bytes. A negative one that matched no case fails in
    // ReadExtra with ERROR_INVALID_INDEX.
    default: {
        LONG_PTR value = 0;
        return ReadExtra(w, index, &value, sizeof(value)) ? value : 0;
    }
    }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    if (WindowTree::IsForeign(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    Window *w = FindOrFail(window);
    if (w == nullptr)
        return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_WNDPROC:
        // Replacing the procedure sends the window nothing.
        previous = reinterpret_cast<LONG_PTR>(w->procedure);
        w->procedure = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWLP_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    case GWLP_HWNDPARENT: {
        previous = reinterpret_cast<LONG_PTR>(ParentOrOwner(w));
        if (Tree().IsTopLevel(w)) {
            // As at creation, the owner is raised to its top-level window. A handle that is not
            // found clears the owner.
            Window *owner = Tree().Find(reinterpret_cast<HWND>(value));
            w->owner = owner != nullptr ? Tree().TopLevelOf(owner) : nullptr;
        }
        return previous;
    }
    case GWLP_ID:
        previous = w->id;
        w->id = value;
        return previous;
    case GWLP_USERDATA:
        previous = w->userData;
        w->userData = value;
        return previous;
    case GWL_STYLE:
        previous = static_cast<LONG>(w->style);
        w->style = static_cast<DWORD>(value);
        // The clip of a live context depends on WS_CLIPCHILDREN, so a new style calls for new
        // clips.
        Painting::Instance().RefreshPlacements();
        return previous;
    case GWL_EXSTYLE:
        previous = static_cast<LONG>(w->exStyle);
        w->exStyle = static_cast<DWORD>(value);
        return previous;
    default:
        // Reading first gives the return value and also checks the range, so the write below
        // cannot fail.
        if (!ReadExtra(w, index, &previous, sizeof(previous)))
            return 0;
        WriteExtra(w, index, &value, sizeof(value));
        return previous;
    }
}

LONG WINAPI GetWindowLongA(HWND window, int index)
{
    // The pointer-sized fields need the ...LongPtr calls.
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Extra bytes are read here as a LONG and not through the pointer-sized call. With 8 extra
    // bytes, a 4-byte LONG at index 4 fits, while an 8-byte value there would be refused.
    if (index >= 0) {
        const Window *w = FindOrFail(window);
        LONG value = 0;
        return w != nullptr && ReadExtra(w, index, &value, sizeof(value)) ? value : 0;
    }
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG WINAPI SetWindowLongA(HWND window, int index, LONG value)
{
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Handled here for the same reason, and also because a pointer-sized write would overwrite the
    // bytes after the field.
    if (index >= 0) {
        Window *w = FindOrFail(window);
        LONG previous = 0;
        if (w == nullptr || !ReadExtra(w, index, &previous, sizeof(previous)))
            return 0;
        WriteExtra(w, index, &value, sizeof(value));
        return previous;
    }
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND window, int index)
{
    const Window *w = FindOrFail(window);
    if (w == nullptr)
        return 0;
    // These are the values of the class. A procedure replaced with SetWindowLongPtrA on one window
    // does not show up here.
    const WindowClass &c = *w->windowClass;
    switch (index) {
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c.smallIcon);
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.procedure);
    case GCL_STYLE:
        return c.style;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text)
{
    if (FindOrFail(window) == nullptr)
        return FALSE;
    // The text goes through the window procedure, so a control can react to it or keep it in its
    // own way.
    return static_cast<BOOL>(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0 || FindOrFail(window) == nullptr)
        return 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND window)
{
    if (FindOrFail(window) == nullptr)
        return 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

int WINAPI GetDlgCtrlID(HWND window)
{
    const Window *w = FindOrFail(window);
    // A top-level window has no control id, so 0 is returned even if a value was stored through
    // GWLP_ID.
    if (w == nullptr || Tree().IsTopLevel(w))
        return 0;
    return static_cast<int>(w->id);
}

HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    const Window *w = FindOrFail(dialog);
    if (w == nullptr)
        return nullptr;
    // Looks only at direct children, front to back, so of two with the same id the front one is
    // found. Ids are stored pointer-sized and compared as int.
    for (const Window *child : w->children)
        if (static_cast<int>(child->id) == id)
            return child->handle;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Calls the given procedure directly, which lets a replaced procedure be run from the one that
    // took its place.
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

int WINAPI GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        return platform::sdl::Screen::kWidth;
    case SM_CYSCREEN:
        return platform::sdl::Screen::kHeight;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CMOUSEBUTTONS:
        return 3;
    default:
        return 0;
    }
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point)
{
    const Window *w = FindOrFail(window);
    if (w == nullptr || point == nullptr)
        return FALSE;
    // With the client origin at 100,50 the point 5,5 becomes 105,55.
    const POINT origin = Tree().ClientOrigin(w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point)
{
    const Window *w = FindOrFail(window);
    if (w == nullptr || point == nullptr)
        return FALSE;
    const POINT origin = Tree().ClientOrigin(w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    // A null window stands for the screen, whose origin is 0,0.
    POINT fromOrigin{0, 0};
    POINT toOrigin{0, 0};
    if (from != nullptr) {
        const Window *w = FindOrFail(from);
        if (w == nullptr)
            return 0;
        fromOrigin = Tree().ClientOrigin(w);
    }
    if (to != nullptr) {
        const Window *w = FindOrFail(to);
        if (w == nullptr)
            return 0;
        toOrigin = Tree().ClientOrigin(w);
    }
    // One shift serves all points: from a window at 100,50 to one at 30,20 it is 70,30, so the
    // point 5,5 becomes 75,35.
    const LONG dx = fromOrigin.x - toOrigin.x;
    const LONG dy = fromOrigin.y - toOrigin.y;
    // Null `points` moves nothing, but the shift is still returned.
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The horizontal shift goes into the low word and the vertical one into the high word, 16 bits
    // each, so -5 is stored as 0xFFFB and must be read back as signed. Two windows with the same
    // origin give 0, the same value as a failure; only the failure sets the last error.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}
