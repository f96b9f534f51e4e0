/*
 * Collects drawn areas in a small fixed array, merging them so that stored rectangles neither
 * overlap nor touch. Add absorbs neighbours one by one into the new area and stores it only when
 * none is left and a place is free.
 */
#include "sdl/dirty_rects.h"

#include <algorithm>

namespace platform::sdl {

namespace {

bool IsEmptyRect(const RECT &r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool OverlapOrTouch(const RECT &a, const RECT &b)
{
    // Equal edges count: {0,0,10,10} and {10,0,20,10} touch and merge into {0,0,20,10}.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

RECT Union(const RECT &a, const RECT &b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

long long Area(const RECT &r)
{
    // Widened before multiplying, so a large product does not overflow a 32-bit LONG.
    return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

} // namespace

void DirtyRects::Add(const RECT &area)
{
    if (IsEmptyRect(area))
        return;
    RECT added = area;
    // Each further pass removes one stored rectangle, so the loop ends, and with a free place.
    for (;;) {
        RECT *const begin = m_rects.data();
        RECT *const end = begin + m_count;
        RECT *near = std::find_if(begin, end, [&added](const RECT &r) { return OverlapOrTouch(r, added); });
        if (near == end && m_count < kCapacity)
            break;
        if (near == end) {
            near = std::min_element(begin, end, [&added](const RECT &a, const RECT &b) {
                return Area(Union(a, added)) - Area(a) < Area(Union(b, added)) - Area(b);
            });
        }
        // The merged rectangle may now reach others: look again.
        added = Union(added, *near);
        RemoveAt(static_cast<std::size_t>(near - begin));
    }
    m_rects[m_count++] = added;
}

void DirtyRects::RemoveAt(std::size_t index)
{
    // The last rectangle fills the gap, so order is not kept.
    m_rects[index] = m_rects[--m_count];
}

} // namespace platform::sdl
