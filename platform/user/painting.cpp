/*
 * Keeps track of what each window still has to repaint and hands out device contexts that draw
 * into the framebuffer where the window shows. Invalidation cuts an area to the visible part and
 * stores it in the window's update region; the paint search looks for a region that is not empty,
 * and BeginPaint takes that region, clears it and makes it the clip of a new context. Live
 * contexts sit in a map under a mutex, so that their origin and clip can be worked out again after
 * the window tree has changed.
 */
#include "user/painting.h"

#include "gdi/surface_dc.h"
#include "sdl/screen.h"
#include "user/window_tree.h"
#include "win32.h"

#include <memory>

namespace platform::user {

namespace {

// Climbs the parent links starting at `w` itself, so a window counts as within its own subtree.
bool IsWithin(const Window *w, const Window *subtree)
{
    for (; w != nullptr; w = w->parent)
        if (w == subtree)
            return true;
    return false;
}

// The first window below `from`, front to back and each before its children, that is
// shown and has something to paint. Asked on every pass of the message loop, so it walks
// the tree in place.
Window *FirstToPaint(const WindowTree &tree, const Window &from)
{
    for (Window *child : from.children) {
        if (!child->update.Empty() && tree.IsShown(child))
            return child;
        if (Window *found = FirstToPaint(tree, *child))
            return found;
    }
    return nullptr;
}

} // namespace

Painting &Painting::Instance()
{
    static Painting painting;
    return painting;
}

void Painting::Invalidate(Window *w, const Region &clientArea, bool erase)
{
    auto &tree = WindowTree::Instance();
    if (!tree.IsShown(w))
        return;
    // Visible regions are in screen coordinates, so the area is moved there for the cut and moved
    // back before it is stored. With the client origin at 100,50 the area 0,0-20,20 is cut as
    // 100,50-120,70.
    const POINT origin = tree.ClientOrigin(w);
    Region add = clientArea;
    add.Offset(origin.x, origin.y);
    add.Intersect(tree.VisibleRegion(w, false));
    if (!add.Empty()) {
        add.Offset(-origin.x, -origin.y);
        w->update.Add(add);
        // An erase that is already pending stays pending, even if this call asks for none.
        w->erase = w->erase || erase;
    }
    if (w->style & WS_CLIPCHILDREN)
        return;
    for (Window *child : w->children) {
        // The child gets the uncut area in its own coordinates and makes its own visibility cut.
        // For a 30 by 30 child at 10,10, the area 0,0-20,20 becomes -10,-10-10,10 and is then cut
        // to 0,0-10,10.
        Region childArea = clientArea;
        childArea.Offset(-child->rect.left, -child->rect.top);
        childArea.Intersect(child->ClientRect());
        if (!childArea.Empty())
            Invalidate(child, childArea, erase);
    }
}

void Painting::Validate(Window *w, const Region &clientArea)
{
    w->update.Subtract(clientArea);
    // One flag covers the whole pending area, so it falls only when nothing is left; validating
    // half of an area leaves the other half to be erased.
    if (w->update.Empty())
        w->erase = false;
    if (w->style & WS_CLIPCHILDREN)
        return;
    for (Window *child : w->children) {
        Region childArea = clientArea;
        childArea.Offset(-child->rect.left, -child->rect.top);
        Validate(child, childArea);
    }
}

void Painting::InvalidateScreenArea(const Region &screenArea, const Window *within, const Window *excluded)
{
    auto &tree = WindowTree::Instance();
    const Window *root = within != nullptr ? within : &tree.Desktop();
    auto windows = tree.Descendants(root);
    // `within` is put in front of its descendants by hand. With null, the desktop is just the
    // starting point of the walk.
    if (within != nullptr)
        windows.insert(windows.begin(), const_cast<Window *>(within));
    for (Window *w : windows) {
        // Each window is tested through its own ancestors, so everything below `excluded` drops
        // out as well.
        if (excluded != nullptr && IsWithin(w, excluded))
            continue;
        Region add = screenArea;
        add.Intersect(tree.VisibleRegion(w, false));
        if (add.Empty())
            continue;
        const POINT origin = tree.ClientOrigin(w);
        add.Offset(-origin.x, -origin.y);
        w->update.Add(add);
        w->erase = true;
    }
}

Window *Painting::FindWindowToPaint(const Window *within) const
{
    auto &tree = WindowTree::Instance();
    // FirstToPaint looks only below the window it is given, so `within` has to be tested here
    // first.
    if (within != nullptr && !within->update.Empty() && tree.IsShown(within))
        return const_cast<Window *>(within);
    return FirstToPaint(tree, within != nullptr ? *within : tree.Desktop());
}

Painting::Placement Painting::PlacementOf(const LiveDC &live) const
{
    auto &tree = WindowTree::Instance();
    if (live.window == nullptr)
        return Placement{POINT{0, 0}, Region(tree.Desktop().rect)};
    // Contexts remember a handle and not a pointer, because they can outlive their window. A
    // handle that is no longer found gives an empty clip.
    Window *w = tree.Find(live.window);
    if (w == nullptr)
        return Placement{};
    Placement placement{tree.ClientOrigin(w), tree.VisibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0)};
    if (live.paintArea) {
        Region area = *live.paintArea;
        // The paint area stays in client coordinates and is shifted by the present origin, so it
        // travels with the window.
        area.Offset(placement.origin.x, placement.origin.y);
        placement.clip.Intersect(area);
    }
    return placement;
}

HDC Painting::CreateWindowDC(Window *w, const Region *paintArea)
{
    LiveDC live;
    live.window = w != nullptr ? w->handle : nullptr;
    if (paintArea != nullptr)
        live.paintArea = *paintArea;
    const Placement placement = PlacementOf(live);
    // The delete notice needs the handle, which exists only once the call returns.
    auto cell = std::make_shared<HDC>(nullptr);
    // Only what is drawn is presented again.
    HDC dc = gdi::CreateSurfaceDC(
        sdl::Screen::Instance().Framebuffer(), placement.origin, placement.clip.Rects(), {},
        [this, cell] { Forget(*cell); }, [](const RECT &drawn) { sdl::Screen::Instance().MarkChanged(drawn); });
    if (dc == nullptr)
        return nullptr;
    *cell = dc;
    // The lock is taken only now, after the context has been made. Forget, which the delete notice
    // runs, takes the same mutex, and that mutex is not recursive.
    std::lock_guard lock(m_lock);
    m_live.emplace(dc, std::move(live));
    return dc;
}

bool Painting::IsWindowDC(HDC dc) const
{
    std::lock_guard lock(m_lock);
    return m_live.contains(dc);
}

void Painting::Forget(HDC dc)
{
    std::lock_guard lock(m_lock);
    m_live.erase(dc);
}

void Painting::RefreshPlacements()
{
    // The lock is held for the whole loop so that no entry is erased during the walk. Nothing
    // called from here may delete a window context, since Forget would wait for this very lock.
    // Placements are read from the tree, so the tree must be changed before this runs.
    std::lock_guard lock(m_lock);
    for (const auto &[dc, live] : m_live) {
        Placement placement = PlacementOf(live);
        sdl::Screen::Instance().MarkChanged(placement.clip.Bounds());
        gdi::SetSurfaceDCPlacement(dc, placement.origin, placement.clip.Rects());
    }
}

} // namespace platform::user

using platform::user::Painting;
using platform::user::Region;
using platform::user::Window;
using platform::user::WindowTree;

BOOL WINAPI InvalidateRect(HWND window, const RECT *rect, BOOL erase)
{
    auto &tree = WindowTree::Instance();
    if (window == nullptr) {
        // Every window is redrawn.
        for (Window *top : tree.TopLevelWindows())
            Painting::Instance().Invalidate(top, Region(top->ClientRect()), TRUE);
        return TRUE;
    }
    Window *w = tree.Find(window);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Painting::Instance().Invalidate(w, Region(rect != nullptr ? *rect : w->ClientRect()), erase);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND window, const RECT *rect)
{
    if (window == nullptr)
        return InvalidateRect(nullptr, nullptr, TRUE); // documented: every window is redrawn
    Window *w = WindowTree::Instance().Find(window);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Painting::Instance().Validate(w, Region(rect != nullptr ? *rect : w->ClientRect()));
    return TRUE;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    Window *w = WindowTree::Instance().Find(window);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The region is copied and cleared before WM_ERASEBKGND is sent, so an area invalidated by
    // that handler becomes a new pending area and is not wiped out here.
    Region area = w->update;
    area.Intersect(w->ClientRect());
    const bool erase = w->erase;
    w->update.Clear();
    w->erase = false;
    HDC dc = Painting::Instance().CreateWindowDC(w, &area);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = area.Bounds();
    // A result of 0 means the handler did not erase, and fErase passes that job on to the painting
    // code. The handler may destroy the window, so `w` is not touched after this.
    if (erase && dc != nullptr)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT *paint)
{
    if (paint != nullptr)
        ReleaseDC(window, paint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND window)
{
    Window *w = nullptr;
    if (window != nullptr) {
        w = WindowTree::Instance().Find(window);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    return Painting::Instance().CreateWindowDC(w, nullptr);
}

int WINAPI ReleaseDC(HWND, HDC dc)
{
    // A context that CreateWindowDC did not make, such as a memory context, is left alone and
    // yields 0.
    if (!Painting::Instance().IsWindowDC(dc))
        return 0;
    return DeleteDC(dc) ? 1 : 0;
}

BOOL WINAPI UpdateWindow(HWND window)
{
    auto &tree = WindowTree::Instance();
    Window *w = tree.Find(window);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The window and then its children, each painted at once if it needs it.
    std::vector<HWND> handles{window};
    for (Window *d : tree.Descendants(w))
        handles.push_back(d->handle);
    for (HWND h : handles) {
        // Handles were gathered first because a WM_PAINT handler may create or destroy windows.
        // Each one is looked up again, and a window painted or hidden in the meantime is passed
        // over.
        Window *target = tree.Find(h);
        if (target != nullptr && !target->update.Empty() && tree.IsShown(target))
            SendMessageA(h, WM_PAINT, 0, 0);
    }
    return TRUE;
}

int WINAPI FillRect(HDC dc, const RECT *rect, HBRUSH brush)
{
    if (rect == nullptr)
        return 0;
    return platform::gdi::FillDCRect(dc, *rect, brush) ? 1 : 0;
}
