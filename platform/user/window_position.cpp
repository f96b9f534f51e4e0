/*
 * Carries out one positioning request in fixed stages: the window procedure may edit the request,
 * the flags are cut down to what really differs, and the tree then takes the new rectangle, order
 * and visibility. Comparing the visible region from before and after tells what to invalidate, and
 * focus and activation are settled last. Window procedures can destroy the window on the way, so
 * it is looked up again by handle before later stages rely on it.
 */
#include "user/window_position.h"

#include "user/activation.h"
#include "user/painting.h"
#include "user/window_tree.h"
#include "win32.h"

namespace platform::user {

namespace {

constexpr UINT kChangeFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;

// Returns true only when the sibling order really changed. HWND_TOP is a null handle, which Find
// cannot resolve, so the special values are handled before the lookup; an unknown handle leaves
// the order as it is.
bool Reorder(WindowTree &tree, Window *w, HWND insertAfter)
{
    if (insertAfter == HWND_BOTTOM)
        return tree.PlaceBack(w);
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // The style bit has to change before PlaceFront, which reads it to choose between the very
        // front and the place behind the topmost windows.
        if (tree.IsTopLevel(w)) {
            if (insertAfter == HWND_TOPMOST)
                w->exStyle |= WS_EX_TOPMOST;
            else
                w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        }
        return tree.PlaceFront(w);
    }
    if (insertAfter == HWND_TOP)
        return tree.PlaceFront(w);
    Window *after = tree.Find(insertAfter);
    return after != nullptr && tree.PlaceAfter(w, after);
}

// Climbs from the focus window through its parents, so the window itself counts as well as
// anything inside it.
bool FocusWithin(WindowTree &tree, HWND window)
{
    for (const Window *f = tree.Find(Activation::Instance().Focus()); f != nullptr; f = f->parent)
        if (f->handle == window)
            return true;
    return false;
}

} // namespace

BOOL PositionWindow(Window *w, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    auto &tree = WindowTree::Instance();
    auto &painting = Painting::Instance();
    const HWND handle = w->handle;
    // Showing a visible window or hiding a hidden one is dropped here, so that later either flag
    // stands for a real transition.
    if (w->Visible())
        flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
    else
        flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);

    WINDOWPOS position{handle, insertAfter, x, y, width < 0 ? 0 : width, height < 0 ? 0 : height, flags};
    // For a part that is not to change, the procedure sees the current values instead of the
    // caller's ignored arguments.
    if (flags & SWP_NOMOVE) {
        position.x = w->rect.left;
        position.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        position.cx = w->Width();
        position.cy = w->Height();
    }
    SendMessageA(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    w = tree.Find(handle);
    if (w == nullptr)
        return FALSE;
    flags = position.flags;
    // Whatever the procedure left: only what really changes counts as a change.
    if (position.x == w->rect.left && position.y == w->rect.top)
        flags |= SWP_NOMOVE;
    if (position.cx == w->Width() && position.cy == w->Height())
        flags |= SWP_NOSIZE;

    // Must be taken before the rectangle, order or style changes, or there is nothing to compare
    // with afterwards.
    const Region before = tree.VisibleRegion(w, false);
    const bool geometry = (flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
    if (geometry)
        w->rect = RECT{position.x, position.y, position.x + position.cx, position.y + position.cy};
    bool reordered = false;
    if ((flags & SWP_NOZORDER) == 0)
        reordered = Reorder(tree, w, position.hwndInsertAfter);
    if (!reordered)
        flags |= SWP_NOZORDER;
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) {
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        // A hidden window has nothing to paint until it shows again, wholly.
        w->update.Clear();
        for (Window *d : tree.Descendants(w))
            d->update.Clear();
    }
    const bool changed = geometry || reordered || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0;
    if (changed) {
        const Region after = tree.VisibleRegion(w, false);
        if ((flags & SWP_NOREDRAW) == 0) {
            // A 100-pixel-wide window moved right from x 0 to 30 uncovers the strip 0 to 30, while
            // its whole new area is repainted.
            Region uncovered = before;
            uncovered.Subtract(after);
            painting.InvalidateScreenArea(uncovered, nullptr, w);
            Region repaint = after;
            if (!geometry && (flags & SWP_SHOWWINDOW) == 0)
                repaint.Subtract(before); // only brought forward: just what was covered
            painting.InvalidateScreenArea(repaint, w, nullptr);
        }
        // Runs under SWP_NOREDRAW too, which holds back only the invalidation above.
        painting.RefreshPlacements();
    }

    auto &activation = Activation::Instance();
    const bool topLevel = tree.IsTopLevel(w);
    if (flags & SWP_HIDEWINDOW) {
        // The focus leaves for the parent; a hidden top-level window hands the
        // activation on.
        if (!topLevel && FocusWithin(tree, handle)) {
            // A null result alone does not decide it: the focus is cleared only if it is still
            // inside the hidden window.
            if (activation.SetFocus(w->parent->handle) == nullptr && FocusWithin(tree, handle))
                activation.MoveFocus(nullptr);
        }
        if (topLevel)
            activation.ActivateOther(handle);
    } else if ((flags & SWP_NOACTIVATE) == 0 && topLevel && w->Visible()) {
        activation.Activate(handle, WA_ACTIVE);
    }
    // The window may be gone by now; the change was made all the same, so this is success without
    // a final message.
    if (tree.Find(handle) == nullptr)
        return TRUE;
    if ((flags & kChangeFlags) != kChangeFlags || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0) {
        position.flags = flags;
        SendMessageA(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    }
    return TRUE;
}

} // namespace platform::user
