/*
 * Holds the pointer state in one singleton and serves the Win32 pointer calls from it. A move is
 * clamped to the screen and then to the clip rectangle before it is stored. A change of capture is
 * sent to the losing window at once, while a leave notice is posted and ends the tracking. Windows
 * are remembered by handle, so Forget has to run when one is destroyed.
 */
#include "user/pointer.h"

#include "sdl/screen.h"
#include "user/window_tree.h"
#include "win32.h"

#include <algorithm>
#include <cstdlib>

namespace platform::user {

namespace {

constexpr DWORD kDoubleClickTime = 500; // ms, the desktop's default
constexpr LONG kDoubleClickDistance = 2; // half of SM_CXDOUBLECLK and SM_CYDOUBLECLK

RECT ScreenArea()
{
    return RECT{0, 0, sdl::Screen::kWidth, sdl::Screen::kHeight};
}

// The last pixel inside an area: its right and bottom edges are exclusive.
POINT Confine(POINT p, const RECT &area)
{
    // For an area from 0 to 100 the result lies in 0 to 99. The inner max keeps the upper bound
    // from dropping below the lower one, which std::clamp does not allow; an empty area yields its
    // left or top edge.
    return POINT{std::clamp(p.x, area.left, std::max(area.left, area.right - 1)),
                 std::clamp(p.y, area.top, std::max(area.top, area.bottom - 1))};
}

} // namespace

Pointer &Pointer::Instance()
{
    static Pointer pointer;
    return pointer;
}

bool Pointer::MoveTo(POINT screen)
{
    POINT p = Confine(screen, ScreenArea());
    if (m_clip)
        p = Confine(p, *m_clip);
    if (p.x == m_position.x && p.y == m_position.y)
        return false;
    m_position = p;
    return true;
}

void Pointer::SetButton(WORD button, bool down)
{
    m_buttons = down ? (m_buttons | button) : (m_buttons & ~button);
}

HWND Pointer::SetCapture(HWND window)
{
    const HWND previous = m_capture;
    // The new owner is stored before the message goes out, so the handler of the losing window
    // already sees it through GetCapture.
    m_capture = window;
    if (previous != nullptr && previous != window)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

void Pointer::ReleaseCapture()
{
    const HWND previous = m_capture;
    // Cleared before sending, so a handler that releases the capture again finds nothing to
    // release and the calls do not recurse.
    m_capture = nullptr;
    if (previous != nullptr)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
}

void Pointer::SetClip(const RECT *screenArea)
{
    auto &screen = sdl::Screen::Instance();
    if (screenArea == nullptr) {
        m_clip.reset();
        screen.ConfinePointer(nullptr);
        return;
    }
    const RECT whole = ScreenArea();
    RECT area{std::max(screenArea->left, whole.left), std::max(screenArea->top, whole.top),
              std::min(screenArea->right, whole.right), std::min(screenArea->bottom, whole.bottom)};
    // An area that misses the screen leaves the pointer on the nearest edge.
    area.right = std::max(area.right, area.left + 1);
    // An empty or crossed area on the screen shrinks to a single pixel: 50,50-50,50 becomes
    // 50,50-51,51.
    area.bottom = std::max(area.bottom, area.top + 1);
    m_clip = area;
    screen.ConfinePointer(&area);
    const POINT before = m_position;
    m_position = Confine(m_position, area);
    // The system pointer is warped only if the new area pushed the position elsewhere.
    if (before.x != m_position.x || before.y != m_position.y)
        screen.WarpPointer(m_position);
}

void Pointer::CheckLeave(HWND hovered)
{
    if (m_tracked == nullptr || m_tracked == hovered)
        return;
    const HWND left = m_tracked;
    // Tracking ends with the first notice, so a window has to ask again for the next one. A null
    // `hovered` also counts as having left.
    m_tracked = nullptr;
    PostMessageA(left, WM_MOUSELEAVE, 0, 0);
}

bool Pointer::IsDoubleClick(HWND window, UINT message, POINT screen, DWORD time) const
{
    // The unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000064
    // is 356 ms. A press at 102,98 still pairs with one at 100,100, while 103,100 is too far.
    return m_lastClick && m_lastClick->window == window && m_lastClick->message == message &&
           time - m_lastClick->time <= kDoubleClickTime &&
           std::abs(screen.x - m_lastClick->position.x) <= kDoubleClickDistance &&
           std::abs(screen.y - m_lastClick->position.y) <= kDoubleClickDistance;
}

void Pointer::NoteClick(HWND window, UINT message, POINT screen, DWORD time, bool wasDouble)
{
    // Emptying the memory after a double makes a quick third press a single click, and a fourth
    // can then complete the next double.
    if (wasDouble)
        m_lastClick.reset();
    else
        m_lastClick = Click{window, message, screen, time};
}

void Pointer::Forget(HWND window)
{
    // This sends WM_CAPTURECHANGED to the window, so Forget must be called while the window can
    // still be found, as FreeWindow does.
    if (m_capture == window)
        ReleaseCapture();
    if (m_tracked == window)
        m_tracked = nullptr;
    if (m_lastClick && m_lastClick->window == window)
        m_lastClick.reset();
}

} // namespace platform::user

using platform::user::Pointer;
using platform::user::WindowTree;

HWND WINAPI SetCapture(HWND window)
{
    if (WindowTree::Instance().Find(window) == nullptr)
        return nullptr;
    return Pointer::Instance().SetCapture(window);
}

BOOL WINAPI ReleaseCapture()
{
    Pointer::Instance().ReleaseCapture();
    return TRUE;
}

HWND WINAPI GetCapture()
{
    return Pointer::Instance().Capture();
}

BOOL WINAPI ClipCursor(const RECT *rect)
{
    Pointer::Instance().SetClip(rect);
    return TRUE;
}

BOOL WINAPI GetClipCursor(LPRECT rect)
{
    if (rect == nullptr)
        return FALSE;
    const auto &clip = Pointer::Instance().Clip();
    *rect = clip ? *clip : RECT{0, 0, platform::sdl::Screen::kWidth, platform::sdl::Screen::kHeight};
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT point)
{
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = Pointer::Instance().Position();
    return TRUE;
}

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto &pointer = Pointer::Instance();
    // A query overwrites the caller's structure and leaves the tracking as it is.
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = pointer.Tracked() != nullptr ? TME_LEAVE : 0;
        track->hwndTrack = pointer.Tracked();
        track->dwHoverTime = 0;
        return TRUE;
    }
    auto &tree = WindowTree::Instance();
    if (tree.Find(track->hwndTrack) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if ((track->dwFlags & TME_LEAVE) == 0)
        return TRUE;
    // A cancel from a window that is not the tracked one has no effect, so it cannot end the
    // tracking of another.
    if (track->dwFlags & TME_CANCEL) {
        if (pointer.Tracked() == track->hwndTrack)
            pointer.Untrack();
        return TRUE;
    }
    // The hit must be the window itself; with the pointer over one of its children, the window
    // counts as already left.
    const auto hit = tree.HitTest(pointer.Position());
    if (hit.window == nullptr || hit.window->handle != track->hwndTrack) {
        // Not over the window now: the leave is reported at once.
        PostMessageA(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    pointer.Track(track->hwndTrack);
    return TRUE;
}
