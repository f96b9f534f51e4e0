// Global memory blocks. A fixed block's handle is its address; a moveable block's
// handle is the address of its record here, and GlobalLock hands out the bytes.
#include "win32.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    SIZE_T size = 0;
    bool moveable = false;
    unsigned locks = 0;
};

struct Blocks {
    std::mutex lock;
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> byHandle;
};

Blocks &Table()
{
    static auto *blocks = new Blocks;
    return *blocks;
}

// The block a handle names, or null with ERROR_INVALID_HANDLE. The caller holds the lock.
Block *FindBlock(Blocks &table, HGLOBAL handle)
{
    const auto found = table.byHandle.find(handle);
    if (found == table.byHandle.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

// The flags GlobalAlloc accepts; the obsolete ones among them change nothing.
constexpr UINT kKnownFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | 0x0010 /* NOCOMPACT */ |
                             0x0020 /* NODISCARD */ | 0x0100 /* DISCARDABLE */ | 0x1000 /* NOT_BANKED */ |
                             0x2000 /* SHARE */ | 0x4000 /* NOTIFY */;

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    if ((uFlags & ~kKnownFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    block->size = dwBytes;
    block->moveable = (uFlags & GMEM_MOVEABLE) != 0;
    // A moveable block of no bytes is made discarded; a fixed one still gets an address.
    if (dwBytes > 0 || !block->moveable) {
        block->bytes.reset(new (std::nothrow) std::byte[dwBytes > 0 ? dwBytes : 1]);
        if (!block->bytes) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (uFlags & GMEM_ZEROINIT)
            std::memset(block->bytes.get(), 0, dwBytes);
    }
    const HGLOBAL handle = block->moveable ? static_cast<HGLOBAL>(block.get())
                                           : static_cast<HGLOBAL>(block->bytes.get());
    auto &table = Table();
    const std::lock_guard guard(table.lock);
    table.byHandle.emplace(handle, std::move(block));
    return handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem)
{
    auto &table = Table();
    const std::lock_guard guard(table.lock);
    Block *const block = FindBlock(table, hMem);
    if (!block)
        return nullptr;
    if (!block->moveable)
        return block->bytes.get(); // fixed blocks keep a lock count of zero
    if (!block->bytes) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    ++block->locks;
    return block->bytes.get();
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    auto &table = Table();
    const std::lock_guard guard(table.lock);
    Block *const block = FindBlock(table, hMem);
    if (!block)
        return FALSE;
    if (!block->moveable)
        return TRUE;
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    if (hMem == nullptr)
        return nullptr;
    auto &table = Table();
    const std::lock_guard guard(table.lock);
    if (!FindBlock(table, hMem))
        return hMem;
    // A locked block is freed too.
    table.byHandle.erase(hMem);
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem)
{
    auto &table = Table();
    const std::lock_guard guard(table.lock);
    const Block *const block = FindBlock(table, hMem);
    if (!block)
        return 0;
    return block->bytes ? block->size : 0;
}
