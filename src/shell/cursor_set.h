// The pointer shapes of the album and the current cursor mode, with the rule that
// hides the pointer while a sticker peeled from the palette hangs on it.
#pragma once

#include "win32.h"

enum class CursorMode : int {
    Arrow = 0,
    Hand = 1,
    Grab = 2,
    Wait = 3,
    Remove = 4,
    Flip = 5,
    Hidden = 7,
};

// One loaded cursor; it destroys its cursor when it goes.
class CCursorEntry {
public:
    CCursorEntry() = default;
    ~CCursorEntry();
    CCursorEntry(const CCursorEntry &) = delete;
    CCursorEntry &operator=(const CCursorEntry &) = delete;

    void Load(HINSTANCE instance, const char *resourceName);
    HCURSOR Get() const { return m_hCursor; }

private:
    HCURSOR m_hCursor = nullptr;
};

class CCursorSet {
public:
    // Loads the six cursors of the executable's resources ("ArrowCursor" ... "FlipCursor")
    // at their own size and selects the arrow mode. A cursor that fails to load stays
    // empty and shows no shape.
    void LoadCursors(HINSTANCE instance);

    // Changes the mode; hides or shows the pointer at once, its shape changes at the
    // next ApplyCursor.
    void SetCursorMode(CursorMode mode);
    CursorMode GetCursorMode() const { return m_mode; }

    // Sets the system pointer to the current mode's cursor unless the pointer is hidden.
    void ApplyCursor() const;
    // Sets the system pointer to the arrow whatever the mode (the frame and the buttons).
    void SetArrow() const;

    // Set while the pointer is hidden for a sticker peeled from the palette.
    bool IsCarrying() const { return m_carrying != 0; }
    void ClearCarrying() { m_carrying = 0; }

private:
    static constexpr int kEntries = 6;
    HCURSOR CursorOf(CursorMode mode) const;

    CCursorEntry m_entries[kEntries];
    CursorMode m_mode = CursorMode::Arrow;
    int m_carrying = 0;
};
