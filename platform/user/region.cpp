/*
 * Does set arithmetic on areas kept as lists of rectangles whose right and bottom edges are
 * exclusive. Adding and subtracting both split rectangles around a hole and keep the pieces
 * outside it, so the stored rectangles stay disjoint and none is empty. The emptiness test and the
 * intersections count on that. Neighbouring pieces are not merged, so a list can grow longer than
 * the shape needs.
 */
#include "user/region.h"

#include <algorithm>

namespace platform::user {

bool IsEmpty(const RECT &rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT Intersection(const RECT &a, const RECT &b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Crossed edges do not leave this function; a miss always comes back as 0,0-0,0.
    if (IsEmpty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

namespace {

// Appends the parts of `from` that lie outside `hole` (at most four rectangles).
void AppendDifference(const RECT &from, const RECT &hole, std::vector<RECT> &out)
{
    const RECT cut = Intersection(from, hole);
    if (IsEmpty(cut)) {
        out.push_back(from);
        return;
    }
    // The pieces above and below take the full width, and those at the sides only the height of
    // the cut, so they do not overlap at the corners. Cutting 2,2-6,6 out of 0,0-10,10 leaves
    // 0,0-10,2, then 0,6-10,10, 0,2-2,6 and 6,2-10,6.
    if (from.top < cut.top)
        out.push_back({from.left, from.top, from.right, cut.top});
    if (cut.bottom < from.bottom)
        out.push_back({from.left, cut.bottom, from.right, from.bottom});
    if (from.left < cut.left)
        out.push_back({from.left, cut.top, cut.left, cut.bottom});
    if (cut.right < from.right)
        out.push_back({cut.right, cut.top, from.right, cut.bottom});
}

} // namespace

Region::Region(const RECT &rect)
{
    if (!IsEmpty(rect))
        m_rects.push_back(rect);
}

RECT Region::Bounds() const
{
    if (m_rects.empty())
        return RECT{0, 0, 0, 0};
    // Starting from a real rectangle and not from zeros keeps the origin out of the bounds.
    RECT bounds = m_rects.front();
    for (const RECT &r : m_rects) {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    return bounds;
}

bool Region::Contains(POINT point) const
{
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const RECT &r) {
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    });
}

void Region::Add(const RECT &rect)
{
    if (IsEmpty(rect))
        return;
    // Keep the rectangles disjoint: add only what the area does not hold yet.
    std::vector<RECT> pieces{rect};
    // Each stored rectangle is carved out of what is left: adding 0,0-10,10 to a region holding
    // 0,0-5,10 appends only 5,0-10,10. If nothing is left, the area was already covered.
    for (const RECT &existing : m_rects) {
        std::vector<RECT> rest;
        for (const RECT &piece : pieces)
            AppendDifference(piece, existing, rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region &other)
{
    for (const RECT &r : other.m_rects)
        Add(r);
}

void Region::Subtract(const RECT &rect)
{
    if (IsEmpty(rect))
        return;
    // The pieces go into a new list because one rectangle can turn into four or vanish.
    std::vector<RECT> rest;
    for (const RECT &r : m_rects)
        AppendDifference(r, rect, rest);
    m_rects.swap(rest);
}

void Region::Subtract(const Region &other)
{
    for (const RECT &r : other.m_rects)
        Subtract(r);
}

void Region::Intersect(const RECT &rect)
{
    // Parts of disjoint rectangles are disjoint too, so no further splitting is needed. An empty
    // `rect` empties the region.
    std::vector<RECT> kept;
    for (const RECT &r : m_rects) {
        const RECT cut = Intersection(r, rect);
        if (!IsEmpty(cut))
            kept.push_back(cut);
    }
    m_rects.swap(kept);
}

void Region::Intersect(const Region &other)
{
    // Both sets are disjoint, so their pairwise intersections are too.
    std::vector<RECT> kept;
    for (const RECT &a : m_rects)
        for (const RECT &b : other.m_rects) {
            const RECT cut = Intersection(a, b);
            if (!IsEmpty(cut))
                kept.push_back(cut);
        }
    m_rects.swap(kept);
}

void Region::Offset(int dx, int dy)
{
    for (RECT &r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

} // namespace platform::user
