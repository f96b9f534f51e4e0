// The low-level keyboard hooks (SetWindowsHookExA with WH_KEYBOARD_LL): a chain, the
// newest first, that each key of the desktop passes before it becomes a key message.
// While a hook is installed the screen holds the desktop's keyboard, so that keys the
// desktop would take itself (window switching, say) come to the hooks too.
#pragma once

#include "api/user.h"

#include <vector>

namespace platform::user {

class KeyboardHooks {
public:
    static KeyboardHooks &Instance();

    HHOOK Add(HOOKPROC procedure);
    bool Remove(HHOOK hook);
    // Runs the chain for one key; true when a hook kept the key from everyone.
    bool Swallows(UINT virtualKey, bool down, bool alt, DWORD time);
    // The hook after `hook` in the chain, given the key; 0 where the chain ends.
    LRESULT CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

private:
    struct Hook {
        HHOOK handle;
        HOOKPROC procedure;
    };
    LRESULT CallFrom(std::size_t index, int code, WPARAM wParam, LPARAM lParam);

    std::vector<Hook> m_chain;
    std::uintptr_t m_nextHandle = 1;
};

} // namespace platform::user
