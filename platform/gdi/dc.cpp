// Device contexts: memory ones, surface ones (screen and printer pages), the objects
// selected into them and their drawing state.
#include "gdi/objects.h"

#include "win32.h"

#include <cmath>

using namespace platform::gdi;

namespace {

// Only builds the value; the caller registers it with Table::Add. The stock bitmap is not marked
// as selected, so any number of device contexts can hold it at once.
DeviceContext NewDeviceContext(Table &table, const Device &device)
{
    DeviceContext dc;
    dc.device = device;
    dc.bitmap = table.StockBitmap();
    dc.brush = table.Stock(WHITE_BRUSH);
    dc.pen = table.Stock(BLACK_PEN);
    dc.font = table.Stock(SYSTEM_FONT);
    return dc;
}

// Needs the table's lock, and the pointer it returns may be used only while that lock is held.
DeviceContext *FindDC(Table &table, HDC hdc)
{
    DeviceContext *dc = table.Find<DeviceContext>(hdc);
    if (dc == nullptr)
        SetError(ERROR_INVALID_HANDLE);
    return dc;
}

// SetBkMode and SetStretchBltMode: the previous mode, or 0 for a bad handle or a mode
// the call does not know (ERROR_INVALID_PARAMETER).
int ExchangeMode(HDC hdc, int DeviceContext::*field, int mode, bool known)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    DeviceContext *dc = FindDC(table, hdc);
    if (dc == nullptr)
        return 0;
    if (!known) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The member pointer lets one body serve both modes. The modes let through are all nonzero, so
    // a result of 0 can only mean failure.
    const int previous = dc->*field;
    dc->*field = mode;
    return previous;
}

// Keeps the surface and the figures GetDeviceCaps reports in step. Setting dc.surface alone would
// leave the old size and depth in the answers.
void DescribeSurface(DeviceContext &dc, const PixelSurface &surface)
{
    dc.surface = surface;
    dc.device.horzRes = surface.width;
    dc.device.vertRes = surface.height;
    dc.device.bitsPerPixel = surface.bitsPerPixel;
}

// Millimetres for a number of device pixels at a resolution in pixels per inch.
int Millimetres(int pixels, int perInch)
{
    // 1024 pixels at 96 per inch are 1024 * 25.4 / 96 = 270.9, rounded to 271. A resolution of
    // zero or less gives 0 instead of a division by zero.
    return perInch > 0 ? static_cast<int>(std::lround(pixels * 25.4 / perInch)) : 0;
}

} // namespace

// Copies the reference's device figures as they are now; later changes to the reference do not
// reach the new device context. A null handle means the screen, whereas a bad one fails.
HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    Device device = ScreenDevice();
    if (hdc != nullptr) {
        const DeviceContext *reference = FindDC(table, hdc);
        if (reference == nullptr)
            return nullptr;
        device = reference->device;
    }
    return static_cast<HDC>(table.Add(NewDeviceContext(table, device)));
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    // Declared outside the inner block so that it outlives both the lock and the device context.
    std::function<void()> onDelete;
    {
        Table &table = Table::Instance();
        auto lock = table.Lock();
        DeviceContext *dc = FindDC(table, hdc);
        if (dc == nullptr)
            return FALSE;
        // Releases the bitmap first, as SelectObject would otherwise refuse it to other device
        // contexts for the sake of one that no longer exists.
        if (Bitmap *bitmap = table.Find<Bitmap>(dc->bitmap); bitmap && bitmap->selectedInto == hdc)
            bitmap->selectedInto = nullptr;
        // Must be moved out before Remove, which destroys the device context and its callbacks
        // with it.
        onDelete = std::move(dc->onDelete);
        table.Remove(hdc);
    }
    // Runs after the lock is released, so the owner's callback may call gdi functions without
    // blocking on the table's mutex.
    if (onDelete)
        onDelete();
    return TRUE;
}

// The object's type picks the slot, and the handle it held before is returned so that the caller
// can put it back. Bitmaps go their own way because their ownership is tracked in both directions:
// dc->bitmap and selectedInto.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    DeviceContext *dc = FindDC(table, hdc);
    Object *object = table.Find(h);
    if (dc == nullptr || object == nullptr) {
        SetError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (auto *bitmap = std::get_if<Bitmap>(object)) {
        // Only memory device contexts hold bitmaps, and a bitmap only one at a time.
        if (dc->surfaceDC || (bitmap->selectedInto != nullptr && bitmap->selectedInto != hdc)) {
            SetError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // The old bitmap is released before the new one is claimed. Selecting the bitmap already
        // held clears selectedInto and sets it again; in the opposite order it would end up
        // unclaimed. The old bitmap may also be gone from the table, hence the test.
        const HBITMAP previous = dc->bitmap;
        if (Bitmap *old = table.Find<Bitmap>(previous); old && old->selectedInto == hdc)
            old->selectedInto = nullptr;
        dc->bitmap = static_cast<HBITMAP>(h);
        // A stock bitmap is never claimed, otherwise the first device context to select it would
        // shut out the others.
        if (!table.IsStock(h))
            bitmap->selectedInto = hdc;
        return previous;
    }
    HGDIOBJ *slot = nullptr;
    if (std::holds_alternative<Brush>(*object))
        slot = &dc->brush;
    else if (std::holds_alternative<Pen>(*object))
        slot = &dc->pen;
    else if (std::holds_alternative<Font>(*object))
        slot = &dc->font;
    // Palettes and device contexts are valid handles without a slot here, so they fail as a bad
    // parameter and not as a bad handle.
    if (slot == nullptr) {
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HGDIOBJ previous = *slot;
    *slot = h;
    return previous;
}

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    const DeviceContext *dc = FindDC(table, hdc);
    if (dc == nullptr)
        return 0;
    const Device &device = dc->device;
    const SurfaceDevice &caps = device.caps;
    const bool printer = caps.technology == DT_RASPRINTER;
    switch (index) {
    case TECHNOLOGY:
        return caps.technology;
    case HORZSIZE:
        return Millimetres(device.horzRes, caps.logPixelsX);
    case VERTSIZE:
        return Millimetres(device.vertRes, caps.logPixelsY);
    case HORZRES:
        return device.horzRes;
    case VERTRES:
        return device.vertRes;
    case BITSPIXEL:
        return device.bitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // 8 bits give 1 << 8 = 256 colours; deeper devices answer -1.
        return device.bitsPerPixel <= 8 ? 1 << device.bitsPerPixel : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
        return caps.logPixelsX;
    case LOGPIXELSY:
        return caps.logPixelsY;
    // Only printers have a sheet; displays answer 0.
    case PHYSICALWIDTH:
        // A printer that gives no sheet size is taken to have a sheet as large as its printable
        // area.
        return printer ? (caps.physicalWidth ? caps.physicalWidth : device.horzRes) : 0;
    case PHYSICALHEIGHT:
        return printer ? (caps.physicalHeight ? caps.physicalHeight : device.vertRes) : 0;
    case PHYSICALOFFSETX:
        return printer ? caps.physicalOffsetX : 0;
    case PHYSICALOFFSETY:
        return printer ? caps.physicalOffsetY : 0;
    default:
        return 0;
    }
}

int WINAPI SetBkMode(HDC hdc, int mode)
{
    return ExchangeMode(hdc, &DeviceContext::backMode, mode, mode == TRANSPARENT || mode == OPAQUE);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    DeviceContext *dc = FindDC(table, hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    const COLORREF previous = dc->textColour;
    // The mask clears the top byte, so a colour returned later as the previous one cannot be
    // mistaken for CLR_INVALID, which has all bits set.
    dc->textColour = color & 0x00FFFFFF;
    return previous;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode)
{
    return ExchangeMode(hdc, &DeviceContext::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE);
}

namespace platform::gdi {

// Starts from the same defaults as a memory device context, then drops the stock bitmap, since
// surfaceDC makes TargetOf draw on the surface instead. onDelete is called by DeleteDC without the
// lock, onDraw after each drawn area with the lock held.
HDC CreateSurfaceDC(const PixelSurface &surface, POINT origin, std::vector<RECT> clip,
                    const SurfaceDevice &device, std::function<void()> onDelete,
                    std::function<void(const RECT &)> onDraw)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    // Device{device} fills in only the caps; size and depth hold their defaults until
    // DescribeSurface replaces them.
    DeviceContext dc = NewDeviceContext(table, Device{device});
    dc.surfaceDC = true;
    dc.bitmap = nullptr;
    DescribeSurface(dc, surface);
    dc.origin = origin;
    dc.clip = std::move(clip);
    dc.onDelete = std::move(onDelete);
    dc.onDraw = std::move(onDraw);
    return static_cast<HDC>(table.Add(std::move(dc)));
}

// Origin and clip change under one lock, so no drawing call sees the new origin with the old clip.
// A handle that is unknown or belongs to a memory device context is ignored without an error.
void SetSurfaceDCPlacement(HDC hdc, POINT origin, std::vector<RECT> clip)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    if (DeviceContext *dc = table.Find<DeviceContext>(hdc); dc && dc->surfaceDC) {
        dc->origin = origin;
        dc->clip = std::move(clip);
    }
}

// Origin and clip stay as they were. TargetOf cuts the clip to the surface's size on each call, so
// a smaller surface needs no new clip to stay within bounds.
void SetSurfaceDCSurface(HDC hdc, const PixelSurface &surface)
{
    Table &table = Table::Instance();
    auto lock = table.Lock();
    if (DeviceContext *dc = table.Find<DeviceContext>(hdc); dc && dc->surfaceDC)
        DescribeSurface(*dc, surface);
}

} // namespace platform::gdi
