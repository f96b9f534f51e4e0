// An area of the screen or of a window as a set of disjoint rectangles: update
// regions, visible areas and the clip of window device contexts.
#pragma once

#include "api/types.h"

#include <vector>

namespace platform::user {

class Region {
public:
    Region() = default;
    explicit Region(const RECT &rect);

    bool Empty() const { return m_rects.empty(); }
    const std::vector<RECT> &Rects() const { return m_rects; }
    // The smallest rectangle holding the whole area; empty when the area is.
    RECT Bounds() const;
    bool Contains(POINT point) const;

    void Add(const RECT &rect);
    void Add(const Region &other);
    void Subtract(const RECT &rect);
    void Subtract(const Region &other);
    void Intersect(const RECT &rect);
    void Intersect(const Region &other);
    void Offset(int dx, int dy);
    void Clear() { m_rects.clear(); }

private:
    std::vector<RECT> m_rects; // disjoint and never empty
};

bool IsEmpty(const RECT &rect);
// The common part of two rectangles; an empty rectangle when they do not meet.
RECT Intersection(const RECT &a, const RECT &b);

} // namespace platform::user
