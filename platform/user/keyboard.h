// The state of the keys: as the desktop last reported them (GetAsyncKeyState) and as
// of the last key message retrieved (GetKeyState), and the characters that
// TranslateMessage makes of key presses.
#pragma once

#include "api/user.h"

#include <array>
#include <optional>

namespace platform::user {

class Keyboard {
public:
    static Keyboard &Instance();

    void SetAsync(UINT virtualKey, bool down);
    bool AsyncDown(UINT virtualKey) const;
    // Follows the key messages (and button presses) as they are retrieved.
    void SetSync(UINT virtualKey, bool down);
    bool SyncDown(UINT virtualKey) const;
    // High bit: down; low bit: toggled (Caps Lock on), as GetKeyState answers.
    SHORT SyncState(UINT virtualKey) const;

    // The character a press of the key makes with the current Shift, Control and
    // Caps Lock: letters, digits, Space, Return, Escape, Tab and Backspace.
    std::optional<char> CharacterOf(UINT virtualKey) const;

private:
    std::array<bool, 256> m_async{};
    std::array<bool, 256> m_sync{};
    std::array<bool, 256> m_toggled{};
};

} // namespace platform::user
