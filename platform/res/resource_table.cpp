/*
 * Keeps the program's resources in one list and finds them by type, name and language. Call
 * arguments become ResourceKey values, an ordinal or an upper-case string; Find scans the list for
 * them and lets BestLanguage choose among equal keys. The entry addresses it returns serve as
 * handles, which Holds later checks against the same list.
 */
#include "res/resource_table.h"

#include "api/resources.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace platform::res {

ResourceKey ResourceKey::FromArgument(LPCSTR argument)
{
    if (IS_INTRESOURCE(argument))
        return Ordinal(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(argument)));
    // "#12" becomes ordinal 12, while "#12x", "#" and "#70000" fail the full-match or range test
    // and stay names.
    if (argument[0] == '#') {
        unsigned value = 0;
        const char *end = argument + std::strlen(argument);
        const auto [last, status] = std::from_chars(argument + 1, end, value);
        if (status == std::errc() && last == end && value <= 0xFFFF)
            return Ordinal(static_cast<WORD>(value));
    }
    return Name(argument);
}

ResourceKey ResourceKey::Ordinal(WORD id)
{
    ResourceKey key;
    key.m_id = id;
    return key;
}

ResourceKey ResourceKey::Name(const std::string &name)
{
    ResourceKey key;
    key.m_name = name;
    std::transform(key.m_name.begin(), key.m_name.end(), key.m_name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

ResourceTable &ResourceTable::Executable()
{
    static ResourceTable table;
    return table;
}

const Resource *ResourceTable::Find(const ResourceKey &name, const ResourceKey &type, DWORD &error,
                                    const std::vector<LANGID> &preferred) const
{
    // Tells the two errors apart: no resource of this type at all, or none of this name within it.
    bool typeSeen = false;
    std::vector<const Resource *> versions;
    for (const Resource &resource : m_resources) {
        if (!(resource.type == type))
            continue;
        typeSeen = true;
        if (resource.name == name)
            versions.push_back(&resource);
    }
    if (versions.empty()) {
        error = typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
        return nullptr;
    }
    // Built parallel to `versions`, so the chosen index fits both; the check above keeps it from
    // being empty, as BestLanguage requires.
    std::vector<LANGID> languages;
    for (const Resource *version : versions)
        languages.push_back(version->language);
    return versions[BestLanguage(languages, preferred)];
}

bool ResourceTable::Holds(const Resource *resource) const
{
    // Compares addresses only and never reads through the argument, so an unknown handle just
    // gives false.
    return std::any_of(m_resources.begin(), m_resources.end(),
                       [resource](const Resource &entry) { return &entry == resource; });
}

void ResourceTable::Add(ResourceKey type, ResourceKey name, std::vector<BYTE> built, LANGID language)
{
    Resource &resource = m_resources.emplace_back(Resource{std::move(type), std::move(name), {}, std::move(built), language});
    // Taken once the vector sits in its stored entry, so the span views bytes that the entry
    // itself owns.
    resource.bytes = resource.built;
}

void ResourceTable::AddEmbedded(ResourceKey type, ResourceKey name, std::span<const BYTE> bytes, LANGID language)
{
    m_resources.push_back(Resource{std::move(type), std::move(name), bytes, {}, language});
}

WORD ResourceTable::NextImageId(bool cursor)
{
    return cursor ? m_nextCursorId++ : m_nextIconId++;
}

} // namespace platform::res
