/*
 * Enforces the child lock on key messages, commands, system commands and the pointer's area, and
 * through a system-wide keyboard hook. The tests made from window messages read the start switch
 * on each call, while the hook procedure relies on having been installed only with the lock on.
 */
#include "shell/child_lock.h"

#include "shell/app_objects.h"
#include "shell/application.h"
#include "shell/button_rows.h"
#include "shell/start_switches.h"

HHOOK CChildLock::s_keyboardHook = nullptr;

namespace {

bool IsDown(int virtualKey)
{
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// The keys with which a child could reach another program or the system's menus.
bool IsSwitchingKey(const KBDLLHOOKSTRUCT &key)
{
    const bool alt = (key.flags & LLKHF_ALTDOWN) != 0;
    // The hook's record has a flag for Alt but none for Ctrl, so Ctrl is asked for separately.
    const bool control = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (key.vkCode) {
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
        return true;
    case VK_TAB:
        return alt;
    case VK_ESCAPE:
        return alt || control;
    default:
        return false;
    }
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
    // The chord is tested first, since the last line would swallow its Q. WM_CLOSE goes past the
    // refusals of Quit and SC_CLOSE.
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
    // The system uses the low four bits itself: 0xF063 masks to 0xF060, SC_CLOSE.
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

void CChildLock::HoldKeyboard(HINSTANCE instance)
{
    // A second hook would overwrite the only handle to the first.
    if (IsOn() && s_keyboardHook == nullptr)
        s_keyboardHook = SetWindowsHookExA(WH_KEYBOARD_LL, KeepSwitchingKeys, instance, 0);
}

void CChildLock::ReleaseKeyboard()
{
    // The handle is kept if unhooking fails, so a later call can try again.
    if (s_keyboardHook != nullptr && UnhookWindowsHookEx(s_keyboardHook))
        s_keyboardHook = nullptr;
}

LRESULT CALLBACK CChildLock::KeepSwitchingKeys(int code, WPARAM wParam, LPARAM lParam)
{
    // Only while the album is active: a parent who has switched away keeps every key.
    if (code == HC_ACTION && g_active != 0 && IsSwitchingKey(*reinterpret_cast<const KBDLLHOOKSTRUCT *>(lParam)))
        return 1;
    return CallNextHookEx(s_keyboardHook, code, wParam, lParam);
}
