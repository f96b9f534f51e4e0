// The rectangle helpers. Rectangles hold their left and top edges, not their right
// and bottom ones.
#include "user/region.h"
#include "win32.h"

#include <algorithm>

using platform::user::IsEmpty;

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (rect == nullptr)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT destination, const RECT *source)
{
    if (destination == nullptr || source == nullptr)
        return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT *rect)
{
    // Null counts as empty, and so do crossed edges such as left 10 with right 5.
    return rect == nullptr || IsEmpty(*rect) ? TRUE : FALSE;
}

BOOL WINAPI EqualRect(const RECT *a, const RECT *b)
{
    if (a == nullptr || b == nullptr)
        return FALSE;
    // Edges are compared as they are, so two empty rectangles at different places are not equal.
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE
                                                                                                      : FALSE;
}

BOOL WINAPI PtInRect(const RECT *rect, POINT point)
{
    if (rect == nullptr)
        return FALSE;
    // In 0,0-10,10 the point 9,9 lies inside and 10,9 does not.
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom ? TRUE
                                                                                                              : FALSE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    // Each side moves by the full amount: dx 2 turns 10..20 into 8..22. A negative amount can
    // cross the edges, as -6 gives 16..14, which IsEmpty then treats as empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT *a, const RECT *b)
{
    if (destination == nullptr)
        return FALSE;
    // Without both sources there is no common part, and the destination is still written.
    if (a == nullptr || b == nullptr) {
        *destination = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *destination = platform::user::Intersection(*a, *b);
    // Rectangles that only touch share no pixel: 0..10 and 10..20 give an empty result and FALSE.
    return IsEmpty(*destination) ? FALSE : TRUE;
}

BOOL WINAPI UnionRect(LPRECT destination, const RECT *a, const RECT *b)
{
    if (destination == nullptr)
        return FALSE;
    // Empty rectangles are sorted out first so that they do not stretch the result: 0,0-0,0 with
    // 50,50-60,60 gives 50,50-60,60 and not 0,0-60,60.
    const bool aEmpty = a == nullptr || IsEmpty(*a);
    const bool bEmpty = b == nullptr || IsEmpty(*b);
    if (aEmpty && bEmpty) {
        *destination = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (aEmpty || bEmpty) {
        *destination = aEmpty ? *b : *a;
        return TRUE;
    }
    *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                        std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD /*style*/, BOOL /*menu*/, DWORD /*exStyle*/)
{
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The rectangle stays as it is because windows here have no frame around the client area:
    // ClientRect spans the full width and height.
    return TRUE;
}
