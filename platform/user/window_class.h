// The registered window classes and their registry.
#pragma once

#include "api/user.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::user {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    int windows = 0; // live windows of the class; a class in use cannot be unregistered
};

// The layer runs one module, so classes are found by name (case-insensitive, as on
// Windows) or atom alone, whatever instance handle a caller passes.
class ClassRegistry {
public:
    static ClassRegistry &Instance();

    // Null name pointers and MAKEINTATOM values are both accepted where a name is.
    WindowClass *Find(LPCSTR nameOrAtom) const;
    // These set the documented last-error codes when they fail.
    ATOM Register(const WNDCLASSEXA &record);
    bool Unregister(LPCSTR nameOrAtom);

private:
    std::vector<std::unique_ptr<WindowClass>> m_classes;
    ATOM m_nextAtom = 0xC000; // where the system's string atoms start
};

} // namespace platform::user
