// A dialog template read from memory: the DLGTEMPLATE header with its menu, class,
// title and optional font, and one DLGITEMTEMPLATE per control, each on a 4-byte
// boundary, with its class, title and creation data.
#pragma once

#include "win32.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::controls {

// A string-or-ordinal field: the ordinal when the field starts with 0xFFFF.
struct NameOrOrdinal {
    std::string name; // converted from UTF-16 to the ANSI code page (Latin-1 here)
    WORD ordinal = 0;
    bool IsOrdinal() const { return ordinal != 0; }
};

struct DialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    WORD id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal title;
    std::vector<BYTE> creationData; // with its leading size word, as controls receive it
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::string title;
    WORD pointSize = 0;
    std::string typeface;
    std::vector<DialogItem> items;

    // Reads a template; none for an extended template (DLGTEMPLATEEX), which this
    // layer does not build.
    static std::optional<DialogTemplate> Read(const DLGTEMPLATE *source);
};

// The class name of a predefined control class ordinal (0x0080 "button", ...).
const char *PredefinedClassName(WORD ordinal);

} // namespace platform::controls
