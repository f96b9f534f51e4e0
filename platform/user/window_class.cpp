/*
 * Keeps the registered window classes in one list and answers the exported class calls from it.
 * Registering copies the caller's record into an entry of its own and gives it the next atom,
 * while unregistering and queries reach that entry through Find, by name or atom. Entries sit
 * behind unique_ptr, so a pointer from Find survives growth of the list and ends only when its
 * class is unregistered.
 */
#include "user/window_class.h"

#include "win32.h"

#include <algorithm>
#include <strings.h>

namespace platform::user {

ClassRegistry &ClassRegistry::Instance()
{
    static ClassRegistry registry;
    return registry;
}

WindowClass *ClassRegistry::Find(LPCSTR nameOrAtom) const
{
    if (nameOrAtom == nullptr)
        return nullptr;
    // An atom travels in the pointer argument as a small integer, so this test must come before
    // strcasecmp reads it as text. The value 0xC000 is compared with atom, while "button" finds a
    // class named "Button".
    const bool byAtom = IS_INTRESOURCE(nameOrAtom);
    for (const auto &c : m_classes) {
        if (byAtom ? c->atom == LOWORD(reinterpret_cast<ULONG_PTR>(nameOrAtom))
                   : strcasecmp(c->name.c_str(), nameOrAtom) == 0)
            return c.get();
    }
    return nullptr;
}

ATOM ClassRegistry::Register(const WNDCLASSEXA &record)
{
    if (record.cbSize != sizeof(WNDCLASSEXA) || record.lpszClassName == nullptr ||
        IS_INTRESOURCE(record.lpszClassName) || record.cbClsExtra < 0 || record.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A name that differs only in letter case counts as taken. Checking before m_nextAtom moves
    // means a refused call uses up no atom.
    if (Find(record.lpszClassName) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = record.lpszClassName;
    c->atom = m_nextAtom++;
    c->style = record.style;
    c->procedure = record.lpfnWndProc;
    c->classExtra = record.cbClsExtra;
    c->windowExtra = record.cbWndExtra;
    c->instance = record.hInstance;
    c->icon = record.hIcon;
    c->smallIcon = record.hIconSm;
    c->cursor = record.hCursor;
    c->background = record.hbrBackground;
    if (record.lpszMenuName != nullptr && !IS_INTRESOURCE(record.lpszMenuName))
        c->menuName = record.lpszMenuName;
    m_classes.push_back(std::move(c));
    return m_classes.back()->atom;
}

bool ClassRegistry::Unregister(LPCSTR nameOrAtom)
{
    WindowClass *c = Find(nameOrAtom);
    if (c == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return false;
    }
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return false;
    }
    // Matches by address, as the list owns the entry; c dangles once this has run.
    std::erase_if(m_classes, [c](const auto &owned) { return owned.get() == c; });
    return true;
}

} // namespace platform::user

using platform::user::ClassRegistry;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *windowClass)
{
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return ClassRegistry::Instance().Register(*windowClass);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE)
{
    return ClassRegistry::Instance().Unregister(className) ? TRUE : FALSE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE, LPCSTR className, LPWNDCLASSEXA windowClass)
{
    const auto *c = ClassRegistry::Instance().Find(className);
    if (c == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    windowClass->style = c->style;
    windowClass->lpfnWndProc = c->procedure;
    windowClass->cbClsExtra = c->classExtra;
    windowClass->cbWndExtra = c->windowExtra;
    windowClass->hInstance = c->instance;
    windowClass->hIcon = c->icon;
    windowClass->hCursor = c->cursor;
    windowClass->hbrBackground = c->background;
    // Both string pointers lead into the registry's entry, so they hold only until the class is
    // unregistered.
    windowClass->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    windowClass->lpszClassName = c->name.c_str();
    windowClass->hIconSm = c->smallIcon;
    // Success is the atom and not TRUE: the first class registered gives 0xC000, so callers must
    // test for nonzero.
    return c->atom;
}
