// The pointer: its position on the screen, the buttons held, the mouse capture, the
// clip rectangle, leave tracking and the memory of the last click for double clicks.
#pragma once

#include "api/user.h"

#include <optional>

namespace platform::user {

class Pointer {
public:
    static Pointer &Instance();

    POINT Position() const { return m_position; }
    // Moves the pointer, kept inside the clip rectangle and the screen. Returns false
    // when it stays where it was.
    bool MoveTo(POINT screen);

    WORD Buttons() const { return m_buttons; } // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
    void SetButton(WORD button, bool down);

    HWND Capture() const { return m_capture; }
    // Both send WM_CAPTURECHANGED to the window that loses the capture.
    HWND SetCapture(HWND window);
    void ReleaseCapture();

    const std::optional<RECT> &Clip() const { return m_clip; }
    void SetClip(const RECT *screenArea);

    // The one window whose leaving is reported with WM_MOUSELEAVE, or null.
    HWND Tracked() const { return m_tracked; }
    void Track(HWND window) { m_tracked = window; }
    void Untrack() { m_tracked = nullptr; }
    // Posts WM_MOUSELEAVE to the tracked window, and ends the tracking, once the
    // pointer is over another window (`hovered`).
    void CheckLeave(HWND hovered);

    // Whether a press makes a double click with the previous one: the same button on
    // the same window, soon enough and near enough.
    bool IsDoubleClick(HWND window, UINT message, POINT screen, DWORD time) const;
    // Each press is noted; the press that completes a double click starts no new one.
    void NoteClick(HWND window, UINT message, POINT screen, DWORD time, bool wasDouble);

    // A destroyed window loses the capture and the tracking.
    void Forget(HWND window);

private:
    POINT m_position{512, 384}; // the centre of the screen, as the desktop starts it
    WORD m_buttons = 0;
    HWND m_capture = nullptr;
    std::optional<RECT> m_clip;
    HWND m_tracked = nullptr;

    struct Click {
        HWND window = nullptr;
        UINT message = 0;
        POINT position{0, 0};
        DWORD time = 0;
    };
    std::optional<Click> m_lastClick;
};

} // namespace platform::user
