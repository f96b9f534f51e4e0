// The areas of the framebuffer drawn since the screen was last presented, as a few
// rectangles. A rectangle that overlaps or touches another is merged with it; when all
// places are taken, a new one joins the one it enlarges least. The rectangles are held in
// place, so noting a change never allocates.
#pragma once

#include "api/types.h"

#include <array>
#include <cstddef>
#include <span>

namespace platform::sdl {

class DirtyRects {
public:
    static constexpr std::size_t kCapacity = 8;

    // Adds an area (already clipped to the framebuffer; an empty one is ignored).
    void Add(const RECT &area);
    std::span<const RECT> Rects() const { return {m_rects.data(), m_count}; }
    bool IsEmpty() const { return m_count == 0; }
    void Clear() { m_count = 0; }

private:
    void RemoveAt(std::size_t index);

    std::array<RECT, kCapacity> m_rects{};
    std::size_t m_count = 0;
};

} // namespace platform::sdl
