#include "shell/cursor_set.h"

#include "shell/app_objects.h"

CCursorSet g_cursorSet;

namespace {
// Indexed by CursorMode; Hidden has no cursor of its own.
const char *const kCursorNames[] = {
    "ArrowCursor", "HandCursor", "HandCursor2", "HourCursor", "RemoveCursor", "FlipCursor",
};
} // namespace

CCursorEntry::~CCursorEntry()
{
    if (m_hCursor != nullptr)
        DestroyCursor(m_hCursor);
}

void CCursorEntry::Load(HINSTANCE instance, const char *resourceName)
{
    if (m_hCursor != nullptr)
        DestroyCursor(m_hCursor);
    m_hCursor = static_cast<HCURSOR>(LoadImageA(instance, resourceName, IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
}

void CCursorSet::LoadCursors(HINSTANCE instance)
{
    for (int i = 0; i < kEntries; ++i)
        m_entries[i].Load(instance, kCursorNames[i]);
    SetCursorMode(CursorMode::Arrow);
}

void CCursorSet::SetCursorMode(CursorMode mode)
{
    // While a peeled sticker hangs on the pointer every request but Arrow keeps it
    // hidden; exactly one hide is outstanding while the mode is Hidden.
    if (m_carrying != 0 && mode != CursorMode::Arrow) {
        if (m_mode != CursorMode::Hidden) {
            ShowCursor(FALSE);
            m_mode = CursorMode::Hidden;
        }
        return;
    }
    if (mode == CursorMode::Hidden) {
        ShowCursor(FALSE);
        m_carrying = 1;
    }
    if (m_mode == CursorMode::Hidden)
        ShowCursor(TRUE);
    m_mode = mode;
}

HCURSOR CCursorSet::CursorOf(CursorMode mode) const
{
    const int index = static_cast<int>(mode);
    return index >= 0 && index < kEntries ? m_entries[index].Get() : nullptr;
}

void CCursorSet::ApplyCursor() const
{
    if (m_mode != CursorMode::Hidden)
        SetCursor(CursorOf(m_mode));
}

void CCursorSet::SetArrow() const
{
    SetCursor(CursorOf(CursorMode::Arrow));
}
