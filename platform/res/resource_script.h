// The resource script's entries as the build embeds them: the code generated from the
// script hands its table to AddScript before main runs, and tests hand their own.
#pragma once

#include "api/types.h"

#include <cstddef>
#include <span>

namespace platform::res {

// One line of the resource script together with the bytes of the file it names.
struct ScriptEntry {
    const char *name;  // the resource's name, or null when it is the ordinal `id`
    WORD id;
    const char *type;  // the script's keyword: ICON, CURSOR, BITMAP or a custom type
    const BYTE *data;  // the whole file, as the resource compiler reads it; kept, not copied
    std::size_t size;
    LANGID language = 0; // the script's LANGUAGE statement in force; neutral before any
};

// Adds the entries to the executable's resources, laid out as the resource compiler
// lays them out: an icon or cursor file becomes one image resource per picture plus a
// group resource under the script's name, a bitmap file loses its file header, any
// other type keeps the file's bytes. Returns true, so that a static can hold the call.
bool AddScript(std::span<const ScriptEntry> entries);

} // namespace platform::res
