/*
 * Keeps the installed hooks in a vector and runs a key through them. Swallows calls only the first
 * hook; the others get the key when a hook procedure passes it on through CallNextHookEx, which
 * finds the caller's place by its handle and calls the one behind it. The exported functions at
 * the end wrap this and set the last-error code.
 */
#include "user/keyboard_hooks.h"

#include "sdl/screen.h"
#include "win32.h"

#include <algorithm>

namespace platform::user {

KeyboardHooks &KeyboardHooks::Instance()
{
    static KeyboardHooks hooks;
    return hooks;
}

HHOOK KeyboardHooks::Add(HOOKPROC procedure)
{
    // Handles count up from 1, so none is null, which SetWindowsHookExA returns for failure, and a
    // removed hook's handle is not given out again.
    const auto handle = reinterpret_cast<HHOOK>(m_nextHandle++);
    m_chain.insert(m_chain.begin(), Hook{handle, procedure});
    sdl::Screen::Instance().HoldKeyboard(true);
    return handle;
}

bool KeyboardHooks::Remove(HHOOK hook)
{
    const auto found = std::find_if(m_chain.begin(), m_chain.end(), [hook](const Hook &h) { return h.handle == hook; });
    if (found == m_chain.end())
        return false;
    m_chain.erase(found);
    // The keyboard is released only with the last hook, since the remaining ones still need it
    // held.
    if (m_chain.empty())
        sdl::Screen::Instance().HoldKeyboard(false);
    return true;
}

bool KeyboardHooks::Swallows(UINT virtualKey, bool down, bool alt, DWORD time)
{
    if (m_chain.empty())
        return false;
    // The structure lives on the stack, so a hook may use the pointer only during the call.
    KBDLLHOOKSTRUCT key{};
    key.vkCode = virtualKey;
    key.flags = (alt ? LLKHF_ALTDOWN : 0) | (down ? 0 : LLKHF_UP);
    key.time = time;
    // The same choice between system and ordinary keys as for key messages: releasing Alt reports
    // WM_SYSKEYUP even if alt is already false.
    const WPARAM message = alt || virtualKey == VK_MENU || virtualKey == VK_F10 ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP)
                                                                                 : (down ? WM_KEYDOWN : WM_KEYUP);
    return CallFrom(0, HC_ACTION, message, reinterpret_cast<LPARAM>(&key)) != 0;
}

LRESULT KeyboardHooks::CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    const auto found = std::find_if(m_chain.begin(), m_chain.end(), [hook](const Hook &h) { return h.handle == hook; });
    // A hook that is not (or no longer) in the chain passes the key to the newest one
    // after it, which, as the chain only holds installed hooks, is where it ends.
    if (found == m_chain.end())
        return 0;
    // With three hooks installed, the one at index 1 passes the key to index 2, and that one asks
    // for index 3, which is past the end and gives 0.
    return CallFrom(static_cast<std::size_t>(found - m_chain.begin()) + 1, code, wParam, lParam);
}

LRESULT KeyboardHooks::CallFrom(std::size_t index, int code, WPARAM wParam, LPARAM lParam)
{
    if (index >= m_chain.size())
        return 0;
    return m_chain[index].procedure(code, wParam, lParam);
}

} // namespace platform::user

using platform::user::KeyboardHooks;

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE /*module*/, DWORD threadId)
{
    // Only the low-level keyboard hook, which is global (no thread).
    if (idHook != WH_KEYBOARD_LL || procedure == nullptr || threadId != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return KeyboardHooks::Instance().Add(procedure);
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hook)
{
    if (!KeyboardHooks::Instance().Remove(hook)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    return KeyboardHooks::Instance().CallNext(hook, code, wParam, lParam);
}
