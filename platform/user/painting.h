// Update regions, the search for the next window to paint, and the device contexts
// of windows, which draw straight into the screen's framebuffer clipped to what of
// the window shows (there is no composition: overlapping windows repaint).
#pragma once

#include "user/window.h"

#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform::user {

class Painting {
public:
    static Painting &Instance();

    // Adds an area (client coordinates) to the window's update region, keeping only
    // what of it shows, and to the children under it unless the window clips its
    // children (WS_CLIPCHILDREN). Hidden windows take no update region.
    void Invalidate(Window *w, const Region &clientArea, bool erase);
    // Removes an area from the update regions, reaching the same children.
    void Validate(Window *w, const Region &clientArea);
    // Invalidates, with erasing, whatever of a screen area shows of `within` and the
    // windows below it (every window when null), leaving out the subtree `excluded`.
    // Used when windows appear, move, or uncover what lay behind them.
    void InvalidateScreenArea(const Region &screenArea, const Window *within, const Window *excluded);

    // The first shown window, parents before children and front before back, that
    // has something to paint, among `within` and its descendants (all when null).
    Window *FindWindowToPaint(const Window *within) const;

    // A device context over the window's client area (the whole screen for null),
    // clipped to what of it shows, without its children when it has WS_CLIPCHILDREN,
    // and to `paintArea` (client coordinates) when given. Released with ReleaseDC or
    // DeleteDC; it follows its window when windows move, appear or disappear.
    HDC CreateWindowDC(Window *w, const Region *paintArea);
    bool IsWindowDC(HDC dc) const;
    // Re-clips every window device context after the window tree changed.
    void RefreshPlacements();

private:
    struct LiveDC {
        HWND window = nullptr; // null: the whole screen
        std::optional<Region> paintArea;
    };
    struct Placement {
        POINT origin{0, 0};
        Region clip;
    };
    Placement PlacementOf(const LiveDC &live) const;
    void Forget(HDC dc);

    mutable std::mutex m_lock; // a device context may be deleted on any thread
    std::unordered_map<HDC, LiveDC> m_live;
};

} // namespace platform::user
