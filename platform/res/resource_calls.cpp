// FindResourceA and friends over the executable's resource table. Every module handle
// names the executable: the layer's programs are single modules.
#include "win32.h"

#include "res/resource_table.h"

namespace {

using platform::res::Resource;
using platform::res::ResourceKey;
using platform::res::ResourceTable;

const Resource *ResourceOf(HRSRC handle)
{
    const auto *resource = reinterpret_cast<const Resource *>(handle);
    return resource && ResourceTable::Executable().Holds(resource) ? resource : nullptr;
}

} // namespace

HRSRC WINAPI FindResourceA(HMODULE, LPCSTR name, LPCSTR type)
{
    if (!name || !type) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    DWORD error = 0;
    const Resource *resource = ResourceTable::Executable().Find(ResourceKey::FromArgument(name),
                                                                ResourceKey::FromArgument(type), error);
    if (!resource) {
        SetLastError(error);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<Resource *>(resource));
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC handle)
{
    const Resource *resource = ResourceOf(handle);
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The loaded resource is its bytes, which stay put for the program's life.
    return const_cast<BYTE *>(resource->bytes.data());
}

LPVOID WINAPI LockResource(HGLOBAL loaded)
{
    return loaded;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC handle)
{
    const Resource *resource = ResourceOf(handle);
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(resource->bytes.size());
}

BOOL WINAPI FreeResource(HGLOBAL)
{
    // Obsolete on 32-bit Windows: nothing is freed and the documented result is FALSE.
    return FALSE;
}
