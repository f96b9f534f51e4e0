/*
 * Implements the DirectDraw object as a switch between the window and full screen.
 * DirectDrawCreateEx hands out an object with one reference; the application sets a cooperative
 * level on it, and then SetDisplayMode accepts the one supported mode and moves the screen to full
 * screen. RestoreDisplayMode, a return to the normal level or the last Release moves it back. The
 * objects share one record of which of them holds exclusive mode, and while one does, the others
 * can neither set nor restore the mode.
 */
#include "ddraw/direct_draw.h"

#include "sdl/screen.h"

#include <cstring>
#include <new>

namespace platform::ddraw {

namespace {

constexpr DWORD kScreenWidth = 1024;
constexpr DWORD kScreenHeight = 768;
constexpr DWORD kScreenBits = 32;

struct DisplayState {
    // Not a counted reference; the destructor clears it through LeaveExclusive, so it does not
    // outlive the object.
    DirectDraw *exclusiveOwner = nullptr; // the object holding exclusive mode
};

DisplayState &Display()
{
    static DisplayState state;
    return state;
}

// The display mode is the screen's window: full screen over the desktop, or a
// 1024 x 768 window. A screen not open yet opens full screen.
bool SwitchFullScreen(bool fullScreen)
{
    sdl::Screen &screen = sdl::Screen::Instance();
    // With no screen open there is nothing to switch, and that counts as success.
    return !screen.IsOpen() || screen.SetFullscreen(fullScreen);
}

bool SameIid(REFIID a, REFIID b)
{
    // Compares the contents, so an application's own copy of an identifier matches too.
    return std::memcmp(&a, &b, sizeof(IID)) == 0;
}

bool IsTopLevelWindow(HWND window)
{
    return window && IsWindow(window) && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0;
}

} // namespace

DirectDraw::~DirectDraw()
{
    // This does nothing while another object holds exclusive mode, so the screen then stays as
    // that owner has it.
    RestoreDisplayMode();
    LeaveExclusive();
}

void DirectDraw::LeaveExclusive()
{
    DisplayState &display = Display();
    if (display.exclusiveOwner == this)
        display.exclusiveOwner = nullptr;
}

HRESULT WINAPI DirectDraw::QueryInterface(REFIID iid, void **object)
{
    if (!object)
        return DDERR_INVALIDPARAMS;
    if (SameIid(iid, IID_IUnknown) || SameIid(iid, IID_IDirectDraw7)) {
        // The returned pointer carries its own reference, which the caller has to release.
        AddRef();
        *object = static_cast<IDirectDraw7 *>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG WINAPI DirectDraw::AddRef()
{
    return ++m_references;
}

ULONG WINAPI DirectDraw::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const ULONG left = --m_references;
    if (left == 0)
        delete this; // releasing the last reference restores the display mode
    return left;
}

HRESULT WINAPI DirectDraw::SetCooperativeLevel(HWND window, DWORD flags)
{
    constexpr DWORD kExclusiveFullScreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
    constexpr DWORD kKnown = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES | DDSCL_NORMAL |
                             DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
    // The flags are checked but not stored: DDSCL_ALLOWREBOOT and DDSCL_NOWINDOWCHANGES are
    // accepted and change nothing here.
    if ((flags & ~kKnown) != 0)
        return DDERR_INVALIDPARAMS;
    // The comparison below refuses flags that name neither level or both. DDSCL_FULLSCREEN alone
    // gets past it, but fails the test that both exclusive bits are set.
    const bool normal = (flags & DDSCL_NORMAL) != 0;
    const DWORD exclusive = flags & kExclusiveFullScreen;
    // Exactly one of the two levels; exclusive and full screen only together; Mode X
    // only with them.
    if (normal == (exclusive != 0) || (exclusive != 0 && exclusive != kExclusiveFullScreen) ||
        (normal && (flags & DDSCL_ALLOWMODEX) != 0))
        return DDERR_INVALIDPARAMS;

    DisplayState &display = Display();
    if (normal) {
        // The window may be omitted at the normal level, but not be a stale handle.
        if (window && !IsWindow(window))
            return DDERR_INVALIDPARAMS;
        RestoreDisplayMode();
        LeaveExclusive();
        m_levelSet = true;
        return DD_OK;
    }
    // Exclusive mode belongs to the application's top-level window.
    if (!IsTopLevelWindow(window))
        return DDERR_INVALIDPARAMS;
    // The present owner may ask again; another object has to wait until it gives the level up.
    if (display.exclusiveOwner && display.exclusiveOwner != this)
        return DDERR_EXCLUSIVEMODEALREADYSET;
    display.exclusiveOwner = this;
    m_levelSet = true;
    return DD_OK;
}

HRESULT WINAPI DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                          DWORD flags)
{
    if (flags != 0)
        return DDERR_INVALIDPARAMS;
    DisplayState &display = Display();
    // Exclusive mode is not required: an object at the normal level may set the mode as long as no
    // other object is the owner.
    if (display.exclusiveOwner && display.exclusiveOwner != this)
        return DDERR_NOEXCLUSIVEMODE;
    if (!m_levelSet)
        return DDERR_NOCOOPERATIVELEVELSET;
    // A refresh rate of 0 leaves the choice open. The rate is checked but not passed to the
    // screen.
    if (width != kScreenWidth || height != kScreenHeight || bitsPerPixel != kScreenBits ||
        (refreshRate != 0 && refreshRate != 60))
        return DDERR_INVALIDMODE;
    if (!SwitchFullScreen(true))
        return DDERR_GENERIC;
    m_modeSet = true;
    return DD_OK;
}

HRESULT WINAPI DirectDraw::RestoreDisplayMode()
{
    DisplayState &display = Display();
    if (display.exclusiveOwner && display.exclusiveOwner != this)
        return DDERR_NOEXCLUSIVEMODE;
    // An object that has not set the mode leaves the window alone and still reports success. If
    // the switch fails, m_modeSet stays true and a later call or the destructor tries again.
    if (m_modeSet) {
        if (!SwitchFullScreen(false))
            return DDERR_GENERIC;
        m_modeSet = false;
    }
    return DD_OK;
}

} // namespace platform::ddraw

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

HRESULT WINAPI DirectDrawCreateEx(LPGUID driver, LPVOID *directDraw, REFIID iid, IUnknown *outer)
{
    if (!directDraw)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    // Only the primary display exists; aggregation is not supported.
    if (driver)
        return DDERR_INVALIDDIRECTDRAWGUID;
    // Other identifiers are refused here, even IID_IUnknown, which QueryInterface does accept.
    if (outer || !platform::ddraw::SameIid(iid, IID_IDirectDraw7))
        return DDERR_INVALIDPARAMS;
    // The reference count starts at 1 and that reference goes to the caller, so no AddRef is
    // needed.
    auto *object = new (std::nothrow) platform::ddraw::DirectDraw;
    if (!object)
        return DDERR_OUTOFMEMORY;
    *directDraw = static_cast<IDirectDraw7 *>(object);
    return DD_OK;
}
