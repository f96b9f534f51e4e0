// Lays out the resource script's files the way the resource compiler does, so that the
// resource calls find the same types and names as on Windows.
#include "res/resource_script.h"

#include "win32.h"

#include "res/byte_order.h"
#include "res/icon.h"
#include "res/resource_table.h"
#include "sdl/screen.h"

#include <cstring>
#include <vector>

namespace platform::res {

namespace {

constexpr WORD kRtCursor = 1;
constexpr WORD kRtBitmap = 2;
constexpr WORD kRtIcon = 3;
constexpr WORD kRtGroupCursor = 12;
constexpr WORD kRtGroupIcon = 14;

constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconDirEntrySize = 16;
constexpr std::size_t kBitmapFileHeaderSize = 14;

ResourceKey NameOf(const ScriptEntry &entry)
{
    return entry.name ? ResourceKey::Name(entry.name) : ResourceKey::Ordinal(entry.id);
}

// An icon or cursor file: a directory of pictures. Each picture becomes an image
// resource (a cursor's starts with its hot spot), and the group resource lists them
// with the ordinals it gave them. A damaged file adds nothing, so the group is not found.
void AddImageGroup(ResourceTable &table, const ScriptEntry &entry, bool cursor)
{
    const std::span<const BYTE> file(entry.data, entry.size);
    if (file.size() < kIconDirSize || ReadWord(file, 0) != 0 || ReadWord(file, 2) != (cursor ? 2 : 1))
        return;
    const WORD count = ReadWord(file, 4);
    if (count == 0 || file.size() < kIconDirSize + count * kIconDirEntrySize)
        return;

    struct Picture {
        std::span<const BYTE> dirEntry;
        std::span<const BYTE> image;
    };
    std::vector<Picture> pictures;
    for (WORD i = 0; i < count; ++i) {
        const auto dirEntry = file.subspan(kIconDirSize + i * kIconDirEntrySize, kIconDirEntrySize);
        const DWORD size = ReadDword(dirEntry, 8);
        const DWORD offset = ReadDword(dirEntry, 12);
        if (offset > file.size() || size > file.size() - offset || size < 40)
            return;
        pictures.push_back({dirEntry, file.subspan(offset, size)});
    }

    std::vector<BYTE> group;
    AppendWord(group, 0);
    AppendWord(group, cursor ? 2 : 1);
    AppendWord(group, count);
    for (const Picture &picture : pictures) {
        const WORD id = table.NextImageId(cursor);
        std::vector<BYTE> image;
        if (cursor) {
            // The directory holds the hot spot where an icon has planes and bit count.
            AppendWord(image, ReadWord(picture.dirEntry, 4));
            AppendWord(image, ReadWord(picture.dirEntry, 6));
        }
        image.insert(image.end(), picture.image.begin(), picture.image.end());

        const std::span<const BYTE> header = picture.image;
        const auto width = static_cast<WORD>(ReadDword(header, 4));
        const auto heightBoth = static_cast<WORD>(ReadDword(header, 8)); // colour and mask
        const WORD planes = ReadWord(header, 12);
        const WORD bitCount = ReadWord(header, 14);
        if (cursor) {
            AppendWord(group, width);
            AppendWord(group, heightBoth);
        } else {
            group.push_back(picture.dirEntry[0]);
            group.push_back(picture.dirEntry[1]);
            group.push_back(picture.dirEntry[2]);
            group.push_back(0);
        }
        AppendWord(group, planes);
        AppendWord(group, bitCount);
        AppendDword(group, static_cast<DWORD>(image.size()));
        AppendWord(group, id);

        table.Add(ResourceKey::Ordinal(cursor ? kRtCursor : kRtIcon), ResourceKey::Ordinal(id),
                  std::move(image), entry.language);
    }
    table.Add(ResourceKey::Ordinal(cursor ? kRtGroupCursor : kRtGroupIcon), NameOf(entry),
              std::move(group), entry.language);
}

void AddBitmap(ResourceTable &table, const ScriptEntry &entry)
{
    const BYTE *begin = entry.data;
    std::size_t size = entry.size;
    if (size >= kBitmapFileHeaderSize && std::memcmp(begin, "BM", 2) == 0) {
        begin += kBitmapFileHeaderSize;
        size -= kBitmapFileHeaderSize;
    }
    table.AddEmbedded(ResourceKey::Ordinal(kRtBitmap), NameOf(entry), std::span<const BYTE>(begin, size),
                      entry.language);
}

// The desktop shows a program by its first icon group, at its largest picture.
void OfferDesktopIcon(const ScriptEntry &entry)
{
    static bool offered = false;
    if (offered)
        return;
    LPCSTR name = entry.name ? entry.name : MAKEINTRESOURCEA(entry.id);
    auto handle = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_ICON, 256, 256, 0));
    if (const Icon *icon = Icon::FromHandle(handle)) {
        sdl::Screen::Instance().SetIcon(icon->Pixels().data(), icon->Width(), icon->Height());
        offered = true;
    }
    if (handle)
        DestroyIcon(handle);
}

} // namespace

bool AddScript(std::span<const ScriptEntry> entries)
{
    ResourceTable &table = ResourceTable::Executable();
    for (const ScriptEntry &entry : entries) {
        const ResourceKey type = ResourceKey::Name(entry.type);
        if (type == ResourceKey::Name("ICON")) {
            AddImageGroup(table, entry, false);
            OfferDesktopIcon(entry);
        }
        else if (type == ResourceKey::Name("CURSOR"))
            AddImageGroup(table, entry, true);
        else if (type == ResourceKey::Name("BITMAP"))
            AddBitmap(table, entry);
        else
            table.AddEmbedded(type, NameOf(entry), std::span<const BYTE>(entry.data, entry.size), entry.language);
    }
    return true;
}

} // namespace platform::res
