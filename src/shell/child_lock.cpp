#include "shell/child_lock.h"

#include "shell/app_objects.h"
#include "shell/application.h"
#include "shell/button_rows.h"
#include "shell/start_switches.h"

namespace {

bool IsDown(int virtualKey)
{
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

} // namespace

bool CChildLock::IsOn()
{
    return g_startSwitches.childLock;
}

bool CChildLock::TakeKey(HWND mainWindow, WPARAM key)
{
    if (!IsOn())
        return false;
    if (key == 'Q' && IsDown(VK_CONTROL) && IsDown(VK_SHIFT)) {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        return true;
    }
    return key == 'Q' || key == 'C';
}

bool CChildLock::RefusesCommand(int id)
{
    return IsOn() && id == kQuitId;
}

bool CChildLock::RefusesSysCommand(WPARAM command)
{
    return IsOn() && (command & 0xFFF0) == SC_CLOSE;
}

void CChildLock::SetPointerArea()
{
    HWND mainWindow = g_pApplication != nullptr ? g_pApplication->getHWnd() : nullptr;
    RECT album{};
    if (IsOn() && g_active != 0 && mainWindow != nullptr && GetClientRect(mainWindow, &album)) {
        // The client area in screen coordinates: its corners mapped together.
        MapWindowPoints(mainWindow, nullptr, reinterpret_cast<LPPOINT>(&album), 2);
        ClipCursor(&album);
        return;
    }
    ClipCursor(nullptr);
}
