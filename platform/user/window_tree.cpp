/*
 * Owns this process's windows in a table of slots and links them into a tree under a built-in
 * desktop. A window comes from Allocate, enters the tree through Link, and must leave it through
 * Unlink before Free destroys it. Every children list runs from front to back; placement edits
 * that order, and visible regions and hit testing read it. Rectangles are relative to the parent,
 * so screen positions are summed up the parent chain.
 */
#include "user/window_tree.h"

#include <algorithm>
#include <unistd.h>

namespace platform::user {

namespace {

// A handle is the process id shifted past the slot bits, plus the slot. Linux process
// ids stay below 2^22, so handles fit the 32 bits that Windows handles have and can
// travel through a 32-bit cell shared between copies of the program.
constexpr int kSlotBits = 10;
// Being a power of two lets kSlots - 1 serve as the mask that takes the slot out of a handle.
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

std::uint32_t HandleValue(HWND handle)
{
    // Only the low 32 bits count, so a handle that went through a signed 32-bit value
    // and came back sign-extended is still the same window.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// The right and bottom edges are outside, so windows that touch never both contain a point and an
// empty rectangle contains none.
bool Contains(const RECT &r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

WindowTree &WindowTree::Instance()
{
    static WindowTree tree;
    return tree;
}

// The desktop is a member and takes no slot, so Find never returns it.
WindowTree::WindowTree() : m_slots(kSlots)
{
    m_desktop.style = WS_VISIBLE;
    m_desktop.rect = RECT{0, 0, kScreenWidth, kScreenHeight};
}

// Process 1000 with slot 5 makes 1000 * 1024 + 5 = 1024005; shifting right by 10 bits gives 1000
// back.
long WindowTree::ProcessOf(HWND handle)
{
    return static_cast<long>(HandleValue(handle) >> kSlotBits);
}

bool WindowTree::IsForeign(HWND handle)
{
    return handle != nullptr && ProcessOf(handle) != static_cast<long>(getpid());
}

Window *WindowTree::Find(HWND handle) const
{
    // Foreign handles are turned away before the table is read, because their slot bits would
    // point at an unrelated window here.
    if (handle == nullptr || IsForeign(handle))
        return nullptr;
    const std::size_t slot = HandleValue(handle) & (kSlots - 1);
    Window *w = m_slots[slot].get();
    return w != nullptr && w->handle == handle ? w : nullptr;
}

// Until the first Allocate records its thread there is no owner, and any thread passes.
bool WindowTree::OnOwnerThread() const
{
    const std::thread::id owner = m_owner.load();
    return owner == std::thread::id{} || owner == std::this_thread::get_id();
}

Window *WindowTree::Allocate()
{
    if (m_owner.load() == std::thread::id{})
        m_owner.store(std::this_thread::get_id());
    // Slots are taken round the table so that a freed handle is not soon reused.
    for (std::size_t tried = 1; tried < kSlots; ++tried) {
        const std::size_t slot = m_nextSlot;
        // Wraps to 1 and not 0, which leaves slot 0 out of the round; when all 1023 tries meet a
        // used slot, the result is null.
        m_nextSlot = m_nextSlot + 1 < kSlots ? m_nextSlot + 1 : 1;
        if (m_slots[slot] != nullptr)
            continue;
        auto w = std::make_unique<Window>();
        const auto value = (static_cast<std::uintptr_t>(getpid()) << kSlotBits) | slot;
        w->handle = reinterpret_cast<HWND>(value);
        m_slots[slot] = std::move(w);
        return m_slots[slot].get();
    }
    return nullptr;
}

// Destroys the window at once. Pointers in the parent's list and in owned windows are not cleared
// here, which is why Unlink has to come first.
void WindowTree::Free(Window *w)
{
    m_slots[HandleValue(w->handle) & (kSlots - 1)].reset();
}

void WindowTree::Link(Window *w, Window *parent)
{
    w->parent = parent;
    // A top-level window is put in the list and then placed by PlaceFront, which respects topmost
    // windows. A child is added at the end, behind its existing siblings.
    if (parent == &m_desktop) {
        parent->children.insert(parent->children.begin(), w);
        PlaceFront(w);
    } else {
        parent->children.push_back(w);
    }
}

void WindowTree::Unlink(Window *w)
{
    if (w->parent != nullptr)
        std::erase(w->parent->children, w);
    // Windows owned by this one lose the link, or RaiseOwned would later compare against a
    // destroyed owner.
    for (Window *top : m_desktop.children)
        if (top->owner == w)
            top->owner = nullptr;
    w->parent = nullptr;
}

// Needs a linked window. With T1 and T2 topmost, raising B in T1 T2 A B gives T1 T2 B A, while a
// topmost window goes to the very front. The copy of the list is compared at the end, so moves
// made by RaiseOwned count as a change too.
bool WindowTree::PlaceFront(Window *w)
{
    auto &list = w->parent->children;
    const auto before = list;
    std::erase(list, w);
    auto at = list.begin();
    if (IsTopLevel(w) && (w->exStyle & WS_EX_TOPMOST) == 0)
        at = std::find_if(list.begin(), list.end(),
                          [](const Window *s) { return (s->exStyle & WS_EX_TOPMOST) == 0; });
    list.insert(at, w);
    if (IsTopLevel(w))
        RaiseOwned(w);
    return list != before;
}

// A topmost window stops ahead of the first ordinary one: sending T1 back in T1 T2 A gives T2 T1
// A. Owned windows are not moved along.
bool WindowTree::PlaceBack(Window *w)
{
    auto &list = w->parent->children;
    const auto before = list;
    std::erase(list, w);
    auto at = list.end();
    if (IsTopLevel(w) && (w->exStyle & WS_EX_TOPMOST) != 0)
        at = std::find_if(list.begin(), list.end(),
                          [](const Window *s) { return (s->exStyle & WS_EX_TOPMOST) == 0; });
    list.insert(at, w);
    return list != before;
}

bool WindowTree::PlaceAfter(Window *w, Window *after)
{
    auto &list = w->parent->children;
    if (after == w || after->parent != w->parent)
        return false;
    const auto before = list;
    std::erase(list, w);
    // The target is searched for after the erase, which may have shifted it: placing A after B in
    // A B C gives B A C.
    list.insert(std::find(list.begin(), list.end(), after) + 1, w);
    return list != before;
}

void WindowTree::RaiseOwned(Window *owner)
{
    // Owned windows stay in front of their owner, in their own order.
    auto &list = m_desktop.children;
    // Collected first because the loop below rearranges the list being scanned.
    std::vector<Window *> owned;
    for (Window *top : list)
        if (top->owner == owner)
            owned.push_back(top);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        Window *o = *it;
        const auto ownerAt = std::find(list.begin(), list.end(), owner);
        const auto ownedAt = std::find(list.begin(), list.end(), o);
        // Only a window lying behind its owner is moved; one already in front keeps its place. The
        // recursion then does the same for windows owned by this one.
        if (ownedAt > ownerAt) {
            list.erase(ownedAt);
            list.insert(std::find(list.begin(), list.end(), owner), o);
        }
        RaiseOwned(o);
    }
}

// Gives null for the desktop and for null. In a chain that is not linked to the desktop, the
// uppermost window is the answer.
Window *WindowTree::TopLevelOf(Window *w)
{
    while (w != nullptr && w->parent != nullptr && w->parent != &m_desktop)
        w = w->parent;
    return w == &m_desktop ? nullptr : w;
}

std::vector<Window *> WindowTree::Descendants(const Window *from) const
{
    std::vector<Window *> out;
    // Children are pushed in reverse so that the front one is popped first. Children A and B, with
    // A1 inside A, come out as A, A1, B: each parent before its children, and the starting window
    // left out.
    std::vector<Window *> stack(from->children.rbegin(), from->children.rend());
    while (!stack.empty()) {
        Window *w = stack.back();
        stack.pop_back();
        out.push_back(w);
        stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
    }
    return out;
}

// A window at (100, 50) with a child at (10, 20) puts the child at (110, 70). ScreenRect starts at
// this same point, so the client area begins at the window's own corner.
POINT WindowTree::ClientOrigin(const Window *w) const
{
    POINT origin{0, 0};
    for (; w != nullptr && w != &m_desktop; w = w->parent) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

RECT WindowTree::ScreenRect(const Window *w) const
{
    const POINT origin = ClientOrigin(w);
    return RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
}

// Every window on the way up must be visible and the chain must end at the desktop, so an unlinked
// window is not shown.
bool WindowTree::IsShown(const Window *w) const
{
    for (; w != nullptr && w != &m_desktop; w = w->parent)
        if (!w->Visible())
            return false;
    return w == &m_desktop;
}

Region WindowTree::VisibleRegion(const Window *w, bool excludeChildren) const
{
    if (!IsShown(w))
        return Region{};
    Region area(ScreenRect(w));
    // IsShown has proved that this chain reaches the desktop, so a->parent is never null. Each
    // level clips to the parent and cuts out the visible siblings listed before a, the ones in
    // front: an area from x 0 to 100 under a sibling covering 60 to 100 keeps 0 to 60.
    for (const Window *a = w; a != &m_desktop; a = a->parent) {
        area.Intersect(ScreenRect(a->parent));
        for (const Window *sibling : a->parent->children) {
            if (sibling == a)
                break;
            if (sibling->Visible())
                area.Subtract(ScreenRect(sibling));
        }
    }
    if (excludeChildren)
        for (const Window *child : w->children)
            if (child->Visible())
                area.Subtract(ScreenRect(child));
    return area;
}

// Goes down one level at a time to the deepest enabled window under the point. A point off the
// screen or over the bare desktop gives an empty Hit.
Hit WindowTree::HitTest(POINT screen) const
{
    if (!Contains(m_desktop.rect, screen))
        return Hit{};
    Hit hit;
    const Window *parent = &m_desktop;
    for (;;) {
        Window *next = nullptr;
        for (Window *child : parent->children) {
            if (!child->Visible() || !Contains(ScreenRect(child), screen))
                continue;
            // A disabled top-level window stops the search with HTERROR. A disabled child is
            // passed over, so the point goes to a sibling behind it or else to the parent.
            if (!child->Enabled()) {
                if (parent == &m_desktop)
                    return Hit{child, HTERROR};
                continue;
            }
            next = child;
            break;
        }
        if (next == nullptr)
            return hit;
        hit = Hit{next, HTCLIENT};
        parent = next;
    }
}

} // namespace platform::user
