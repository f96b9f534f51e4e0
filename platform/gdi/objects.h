// The gdi area's objects and their handle table. Every call takes the table's lock for
// its whole run, so objects are never changed or deleted under another thread's feet.
#pragma once

#include "gdi/pixels.h"
#include "gdi/surface_dc.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::gdi {

struct Bitmap {
    int width = 1;
    int height = 1;
    int bitsPerPixel = 1;
    int stride = 2;               // bytes per row as stored
    bool section = false;         // made by CreateDIBSection
    bool bottomUp = false;        // sections only: rows stored bottom-up
    BITMAPINFOHEADER header{};    // sections only: the header as created
    std::vector<RGBQUAD> colours; // sections with 8 bits or fewer
    std::unique_ptr<BYTE[]> pixels;
    HDC selectedInto = nullptr; // the one memory device context holding it

    // A device-dependent monochrome bitmap takes its two colours from the device
    // contexts it is copied between.
    bool Monochrome() const { return !section && bitsPerPixel == 1; }
    PixelView View() const;
};

struct Brush {
    UINT style = BS_SOLID;
    COLORREF colour = 0;
};

struct Pen {
    UINT style = PS_SOLID;
    COLORREF colour = 0;
};

struct Font {};
struct Palette {};

// What GetDeviceCaps answers; memory device contexts copy the device they were made for.
struct Device {
    SurfaceDevice caps;
    int horzRes = 1024;
    int vertRes = 768;
    int bitsPerPixel = 32;
};

struct DeviceContext {
    Device device;
    bool surfaceDC = false;
    // Memory device contexts: the selected bitmap (the stock 1 x 1 one at first).
    HBITMAP bitmap = nullptr;
    // Surface device contexts.
    PixelSurface surface;
    POINT origin{0, 0};
    std::vector<RECT> clip;
    std::function<void()> onDelete;
    std::function<void(const RECT &)> onDraw;
    // Drawing state.
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF textColour = 0x000000;
    COLORREF backColour = 0xFFFFFF;
    int backMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
};

using Object = std::variant<Bitmap, DeviceContext, Brush, Pen, Font, Palette>;

// The handle table. Handles are never reused during a run.
class Table {
public:
    static Table &Instance();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

    void *Add(Object object);
    Object *Find(const void *handle);
    template <class T> T *Find(const void *handle)
    {
        Object *object = Find(handle);
        return object ? std::get_if<T>(object) : nullptr;
    }
    bool IsStock(const void *handle) const;
    void Remove(const void *handle);

    HGDIOBJ Stock(int index) const;
    HBITMAP StockBitmap() const { return m_stockBitmap; }

private:
    Table();
    std::mutex m_mutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> m_objects;
    std::uintptr_t m_next = 0x10000;
    std::uintptr_t m_firstOrdinary = 0; // handles below it are stock objects
    std::vector<HGDIOBJ> m_stock; // by stock index; null where there is none
    HBITMAP m_stockBitmap = nullptr;
};

// The screen as memory device contexts made without a reference see it.
Device ScreenDevice();

// Where a device context draws: its pixels, the area it may change (in the pixel
// view's coordinates) and the shift from its own coordinates into the view's.
struct DrawTarget {
    PixelView view;
    std::vector<RECT> areas;
    POINT origin{0, 0};
    bool monochrome = false; // a device-dependent monochrome bitmap
    const std::function<void(const RECT &)> *onDraw = nullptr; // the device context's

    // Tells the device context's owner that an area (view coordinates) was drawn.
    void Drawn(const RECT &area) const
    {
        if (onDraw != nullptr && *onDraw)
            (*onDraw)(area);
    }
};
// False when the device context has nothing to draw into.
bool TargetOf(Table &table, const DeviceContext &dc, DrawTarget &target);

void SetError(DWORD code);

} // namespace platform::gdi
