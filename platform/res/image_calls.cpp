// LoadImageA, LoadIconA, LoadCursorA and their Destroy calls. Icons and cursors come
// from a group resource, which lists the pictures of one icon at several sizes.
#include "win32.h"

#include "res/bitmap_resource.h"
#include "res/byte_order.h"
#include "res/icon.h"
#include "res/resource_table.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace {

using platform::res::Icon;
using platform::res::ReadWord;
using platform::res::Resource;
using platform::res::ResourceKey;
using platform::res::ResourceTable;

constexpr int kDefaultSize = 32; // SM_CXICON, SM_CYICON, SM_CXCURSOR, SM_CYCURSOR

constexpr WORD kRtCursor = 1;
constexpr WORD kRtIcon = 3;
constexpr WORD kRtGroupCursor = 12;
constexpr WORD kRtGroupIcon = 14;

// Icons loaded shared (LoadIconA, LoadCursorA, LR_SHARED) live until the program ends;
// the same resource gives the same handle every time.
std::map<const void *, std::unique_ptr<Icon>> &SharedIcons()
{
    static std::map<const void *, std::unique_ptr<Icon>> icons;
    return icons;
}

struct GroupPicture {
    int width;
    int height;
    int bitCount;
    WORD id;
};

// The pictures of a group resource: a 6-byte header and 14 bytes per picture. A
// cursor's entry counts the mask in its height.
std::vector<GroupPicture> ReadGroup(std::span<const BYTE> bytes, bool cursor)
{
    std::vector<GroupPicture> pictures;
    const WORD count = ReadWord(bytes, 4);
    for (std::size_t i = 0; i < count && 6 + (i + 1) * 14 <= bytes.size(); ++i) {
        const std::size_t at = 6 + i * 14;
        GroupPicture picture{};
        if (cursor) {
            picture.width = ReadWord(bytes, at);
            picture.height = ReadWord(bytes, at + 2) / 2;
        } else {
            picture.width = bytes[at] ? bytes[at] : 256;
            picture.height = bytes[at + 1] ? bytes[at + 1] : 256;
        }
        picture.bitCount = ReadWord(bytes, at + 6);
        picture.id = ReadWord(bytes, at + 12);
        pictures.push_back(picture);
    }
    return pictures;
}

// The picture closest to the wanted size (the first one when no size is wanted), the
// deepest of equally close ones. Pictures are used at their own size.
const GroupPicture *ChoosePicture(const std::vector<GroupPicture> &pictures, int width, int height)
{
    if (pictures.empty())
        return nullptr;
    if (width == 0 && height == 0)
        return &pictures.front();
    const GroupPicture *best = nullptr;
    int bestDistance = 0;
    for (const GroupPicture &picture : pictures) {
        const int distance = std::abs(picture.width - width) + std::abs(picture.height - height);
        if (!best || distance < bestDistance ||
            (distance == bestDistance && picture.bitCount > best->bitCount)) {
            best = &picture;
            bestDistance = distance;
        }
    }
    return best;
}

// Decodes the chosen picture of a group; the result belongs to the caller.
std::unique_ptr<Icon> LoadFromGroup(const Resource &group, bool cursor, int width, int height)
{
    const std::vector<GroupPicture> pictures = ReadGroup(group.bytes, cursor);
    const GroupPicture *picture = ChoosePicture(pictures, width, height);
    if (!picture)
        return nullptr;
    DWORD error = 0;
    const Resource *image = ResourceTable::Executable().Find(
        ResourceKey::Ordinal(picture->id), ResourceKey::Ordinal(cursor ? kRtCursor : kRtIcon), error);
    return image ? Icon::FromImageResource(image->bytes, cursor) : nullptr;
}

std::unique_ptr<Icon> SystemCursor(LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    switch (reinterpret_cast<ULONG_PTR>(name)) {
    case 32512: return Icon::FromSystem(Icon::System::Arrow);
    case 32513: return Icon::FromSystem(Icon::System::IBeam);
    case 32514: return Icon::FromSystem(Icon::System::Wait);
    case 32515: return Icon::FromSystem(Icon::System::Cross);
    case 32516: return Icon::FromSystem(Icon::System::Arrow); // up arrow: no desktop shape
    case 32642: return Icon::FromSystem(Icon::System::SizeNWSE);
    case 32643: return Icon::FromSystem(Icon::System::SizeNESW);
    case 32644: return Icon::FromSystem(Icon::System::SizeWE);
    case 32645: return Icon::FromSystem(Icon::System::SizeNS);
    case 32646: return Icon::FromSystem(Icon::System::SizeAll);
    case 32648: return Icon::FromSystem(Icon::System::No);
    case 32649: return Icon::FromSystem(Icon::System::Hand);
    case 32650: return Icon::FromSystem(Icon::System::WaitArrow);
    case 32651: return Icon::FromSystem(Icon::System::Arrow); // help: no desktop shape
    default: return nullptr;
    }
}

HICON LoadIconOrCursor(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height,
                       UINT flags)
{
    if (!name || (flags & LR_LOADFROMFILE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (flags & LR_DEFAULTSIZE) {
        if (width == 0)
            width = kDefaultSize;
        if (height == 0)
            height = kDefaultSize;
    }
    const bool shared = (flags & LR_SHARED) != 0;
    if (!instance) {
        // The system's cursors; they are always shared.
        const void *key = name;
        auto &sharedIcons = SharedIcons();
        if (auto found = sharedIcons.find(key); found != sharedIcons.end())
            return found->second->Handle();
        std::unique_ptr<Icon> icon = cursor ? SystemCursor(name) : nullptr;
        if (!icon) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        icon->MarkShared();
        HICON handle = icon->Handle();
        sharedIcons.emplace(key, std::move(icon));
        return handle;
    }

    DWORD error = 0;
    const Resource *group = ResourceTable::Executable().Find(
        ResourceKey::FromArgument(name), ResourceKey::Ordinal(cursor ? kRtGroupCursor : kRtGroupIcon),
        error);
    if (!group) {
        SetLastError(error);
        return nullptr;
    }
    if (shared) {
        auto &sharedIcons = SharedIcons();
        if (auto found = sharedIcons.find(group); found != sharedIcons.end())
            return found->second->Handle();
    }
    std::unique_ptr<Icon> icon = LoadFromGroup(*group, cursor, width, height);
    if (!icon) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HICON handle = icon->Handle();
    if (shared) {
        icon->MarkShared();
        SharedIcons().emplace(group, std::move(icon));
    } else {
        icon.release(); // DestroyIcon or DestroyCursor deletes it
    }
    return handle;
}

BOOL DestroyIconOrCursor(HICON handle, DWORD invalidError)
{
    Icon *icon = Icon::FromHandle(handle);
    if (!icon) {
        SetLastError(invalidError);
        return FALSE;
    }
    // A shared icon belongs to the system and stays.
    if (!icon->IsShared()) {
        if (GetCursor() == handle)
            SetCursor(nullptr);
        delete icon;
    }
    return TRUE;
}

} // namespace

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    switch (type) {
    case IMAGE_BITMAP:
        if (!instance) {
            // The system's own bitmaps: this layer has none.
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return platform::res::LoadBitmapResource(name, flags);
    case IMAGE_ICON:
        return LoadIconOrCursor(instance, name, false, width, height, flags);
    case IMAGE_CURSOR:
        return LoadIconOrCursor(instance, name, true, width, height, flags);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    return LoadIconOrCursor(instance, name, false, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    return LoadIconOrCursor(instance, name, true, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
}

BOOL WINAPI DestroyIcon(HICON icon)
{
    return DestroyIconOrCursor(icon, ERROR_INVALID_ICON_HANDLE);
}

BOOL WINAPI DestroyCursor(HCURSOR cursor)
{
    return DestroyIconOrCursor(cursor, ERROR_INVALID_CURSOR_HANDLE);
}
