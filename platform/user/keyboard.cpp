/*
 * Keeps two separate pictures of the keys: SetAsync records what is reported at once, while
 * SetSync follows the messages as they are retrieved and also keeps the toggles. CharacterOf reads
 * only the second, so a letter gets the Shift state that belongs to its place in the message
 * order.
 */
#include "user/keyboard.h"

namespace platform::user {

Keyboard &Keyboard::Instance()
{
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::SetAsync(UINT virtualKey, bool down)
{
    if (virtualKey < m_async.size())
        m_async[virtualKey] = down;
}

bool Keyboard::AsyncDown(UINT virtualKey) const
{
    return virtualKey < m_async.size() && m_async[virtualKey];
}

void Keyboard::SetSync(UINT virtualKey, bool down)
{
    if (virtualKey >= m_sync.size())
        return;
    // Only the change from up to down flips the toggle; auto-repeat of a held key would otherwise
    // switch Caps Lock back and forth.
    if (down && !m_sync[virtualKey])
        m_toggled[virtualKey] = !m_toggled[virtualKey];
    m_sync[virtualKey] = down;
}

bool Keyboard::SyncDown(UINT virtualKey) const
{
    return virtualKey < m_sync.size() && m_sync[virtualKey];
}

SHORT Keyboard::SyncState(UINT virtualKey) const
{
    if (virtualKey >= m_sync.size())
        return 0;
    // A held key that is toggled on gives 0x8001. The high bit makes the SHORT negative, so
    // callers may test for a value below zero.
    return static_cast<SHORT>((m_sync[virtualKey] ? 0x8000 : 0) | (m_toggled[virtualKey] ? 1 : 0));
}

std::optional<char> Keyboard::CharacterOf(UINT virtualKey) const
{
    const bool shift = SyncDown(VK_SHIFT);
    const bool control = SyncDown(VK_CONTROL);
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Control takes precedence over Shift and Caps Lock: Control with C gives 3.
        if (control)
            return static_cast<char>(virtualKey - 'A' + 1);
        // Shift and Caps Lock cancel each other, so with both on the letter is lower case.
        const bool upper = shift != ((SyncState(VK_CAPITAL) & 1) != 0);
        return static_cast<char>(upper ? virtualKey : virtualKey - 'A' + 'a');
    }
    if (control)
        return std::nullopt;
    // Shifted digits depend on the keyboard layout, which the key codes do not carry.
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? std::nullopt : std::optional<char>(static_cast<char>(virtualKey));
    switch (virtualKey) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return '\x1b';
    case VK_TAB:
        return '\t';
    case VK_BACK:
        return '\b';
    default:
        return std::nullopt;
    }
}

} // namespace platform::user

using platform::user::Keyboard;

SHORT WINAPI GetKeyState(int virtualKey)
{
    // A negative key turns into a huge unsigned number, which the range check in SyncState answers
    // with 0.
    return Keyboard::Instance().SyncState(static_cast<UINT>(virtualKey));
}

SHORT WINAPI GetAsyncKeyState(int virtualKey)
{
    return static_cast<SHORT>(Keyboard::Instance().AsyncDown(static_cast<UINT>(virtualKey)) ? 0x8000 : 0);
}
