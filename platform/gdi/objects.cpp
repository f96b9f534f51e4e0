/*
 * Keeps the gdi objects in one table under numeric handles and works out which pixels a device
 * context draws on. The constructor adds the stock objects first, so a single boundary value tells
 * them from later ones. Drawing calls look up a device context with Find and pass it to TargetOf,
 * which turns a selected bitmap or a surface into the same DrawTarget. The table's methods do not
 * lock by themselves: callers hold Lock() for as long as they use a pointer or a view obtained
 * here.
 */
#include "gdi/objects.h"

#include "win32.h"

#include <algorithm>

namespace platform::gdi {

// The view borrows the bitmap's pixels and colours, so it must not outlive the bitmap. For a
// bottom-up bitmap of 3 rows with stride 4, top is pixels + 8 and pitch is -4, which makes row 0
// the last stored one.
PixelView Bitmap::View() const
{
    PixelView view;
    view.width = width;
    view.height = height;
    view.bitsPerPixel = bitsPerPixel;
    view.top = bottomUp ? pixels.get() + std::ptrdiff_t(height - 1) * stride : pixels.get();
    view.pitch = bottomUp ? -std::ptrdiff_t(stride) : std::ptrdiff_t(stride);
    view.colours = colours.data();
    view.colourCount = static_cast<int>(colours.size());
    return view;
}

Table &Table::Instance()
{
    static Table table;
    return table;
}

Table::Table()
{
    // Indices between the stock numbers that name no object stay null, and Stock returns that null
    // to its caller.
    m_stock.assign(DEFAULT_GUI_FONT + 1, nullptr);
    const std::pair<int, COLORREF> brushes[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                                                {LTGRAY_BRUSH, RGB(192, 192, 192)},
                                                {GRAY_BRUSH, RGB(128, 128, 128)},
                                                {DKGRAY_BRUSH, RGB(64, 64, 64)},
                                                {BLACK_BRUSH, RGB(0, 0, 0)}};
    for (const auto &[index, colour] : brushes)
        m_stock[index] = Add(Brush{BS_SOLID, colour});
    m_stock[NULL_BRUSH] = Add(Brush{BS_NULL, 0});
    m_stock[WHITE_PEN] = Add(Pen{PS_SOLID, RGB(255, 255, 255)});
    m_stock[BLACK_PEN] = Add(Pen{PS_SOLID, RGB(0, 0, 0)});
    m_stock[NULL_PEN] = Add(Pen{PS_NULL, 0});
    for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                      DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT})
        m_stock[index] = Add(Font{});
    m_stock[DEFAULT_PALETTE] = Add(Palette{});

    // The 1 x 1 monochrome bitmap every new memory device context starts with.
    Bitmap bitmap;
    // Index 0 is black and 1 is white. make_unique zeroes the bytes below, so the single pixel
    // starts out black.
    bitmap.colours = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    bitmap.pixels = std::make_unique<BYTE[]>(static_cast<std::size_t>(bitmap.stride));
    m_stockBitmap = static_cast<HBITMAP>(Add(std::move(bitmap)));
    // Must stay last: whatever is added above counts as stock. The 18 objects take handles 0x10000
    // to 0x10044, which puts the boundary at 0x10048.
    m_firstOrdinary = m_next;
}

void *Table::Add(Object object)
{
    // Handles only count upwards, so a stale one finds nothing instead of a newer object.
    const std::uintptr_t handle = m_next;
    m_next += 4;
    m_objects.emplace(handle, std::make_unique<Object>(std::move(object)));
    return reinterpret_cast<void *>(handle);
}

Object *Table::Find(const void *handle)
{
    const auto found = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == m_objects.end() ? nullptr : found->second.get();
}

bool Table::IsStock(const void *handle) const
{
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Compares numbers only and does not look the handle up. Null is excluded because it too lies
    // below the boundary.
    return value != 0 && value < m_firstOrdinary;
}

void Table::Remove(const void *handle)
{
    m_objects.erase(reinterpret_cast<std::uintptr_t>(handle));
}

HGDIOBJ Table::Stock(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_stock.size()))
        return nullptr;
    return m_stock[static_cast<std::size_t>(index)];
}

Device ScreenDevice()
{
    return Device{};
}

// A true result may still come with no areas, when the clip lies wholly outside the surface;
// callers then loop over nothing. The target holds pointers to pixels and to dc.onDraw, so it is
// good only while dc and its pixels stay in place.
bool TargetOf(Table &table, const DeviceContext &dc, DrawTarget &target)
{
    target.areas.clear();
    target.onDraw = nullptr;
    if (!dc.surfaceDC) {
        const Bitmap *bitmap = table.Find<Bitmap>(dc.bitmap);
        if (bitmap == nullptr || !bitmap->pixels)
            return false;
        target.view = bitmap->View();
        target.origin = {0, 0};
        target.monochrome = bitmap->Monochrome();
        target.areas.push_back(RECT{0, 0, bitmap->width, bitmap->height});
        return true;
    }
    const PixelSurface &surface = dc.surface;
    if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0)
        return false;
    target.view = PixelView{};
    target.view.top = surface.pixels;
    target.view.pitch = surface.stride;
    target.view.width = surface.width;
    target.view.height = surface.height;
    target.view.bitsPerPixel = surface.bitsPerPixel;
    target.origin = dc.origin;
    target.monochrome = false;
    target.onDraw = &dc.onDraw;
    for (const RECT &clip : dc.clip) {
        // Clip rectangles may reach past the surface. Cutting them here lets the pixel routines
        // write without bounds checks of their own. LONG is spelled out because the arguments mix
        // LONG and int.
        const RECT area{std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0),
                        std::min<LONG>(clip.right, surface.width),
                        std::min<LONG>(clip.bottom, surface.height)};
        if (area.left < area.right && area.top < area.bottom)
            target.areas.push_back(area);
    }
    return true;
}

void SetError(DWORD code)
{
    SetLastError(code);
}

} // namespace platform::gdi
