// The executable's resources by type and name, as FindResourceA sees them.
#pragma once

#include "api/resources.h"
#include "api/types.h"
#include "res/ui_languages.h"

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace platform::res {

// A resource type or name: an ordinal, or a string compared without regard to case
// (the resource compiler stores names in capitals).
class ResourceKey {
public:
    // From a call's argument: MAKEINTRESOURCE(n), "#n" or a name.
    static ResourceKey FromArgument(LPCSTR argument);
    static ResourceKey Ordinal(WORD id);
    static ResourceKey Name(const std::string &name);

    bool operator==(const ResourceKey &other) const = default;

private:
    WORD m_id = 0;
    std::string m_name; // upper case; empty for an ordinal
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    // The resource's bytes: the file embedded in the executable where the resource
    // compiler keeps a file as it is (bitmaps without their file header, custom types),
    // else `built`, laid out here (icon and cursor groups and their pictures). Nothing is
    // copied, so the pictures of the languages not shown are never read into memory.
    std::span<const BYTE> bytes;
    std::vector<BYTE> built;
    LANGID language;
};

class ResourceTable {
public:
    // The one table of the executable (a null module or any instance handle).
    static ResourceTable &Executable();

    // Null with `error` set to the documented code when nothing matches. Of a resource in
    // several languages, the version closest to the preferred languages (BestLanguage).
    const Resource *Find(const ResourceKey &name, const ResourceKey &type, DWORD &error,
                         const std::vector<LANGID> &preferred = UiLanguages()) const;
    // Whether `resource` is an entry of this table (handles come from callers).
    bool Holds(const Resource *resource) const;

    // A resource of bytes laid out for it.
    void Add(ResourceKey type, ResourceKey name, std::vector<BYTE> built,
             LANGID language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    // A resource that is bytes of the executable, which stay for the program's life.
    void AddEmbedded(ResourceKey type, ResourceKey name, std::span<const BYTE> bytes,
                     LANGID language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    // Ordinal for the next image of an icon or cursor group, numbered as the resource
    // compiler numbers them: from 1, separately for icons and cursors.
    WORD NextImageId(bool cursor);

private:
    std::deque<Resource> m_resources; // a deque keeps handles stable as entries are added
    WORD m_nextIconId = 1;
    WORD m_nextCursorId = 1;
};

} // namespace platform::res
