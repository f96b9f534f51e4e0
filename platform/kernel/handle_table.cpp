// The handle table and CloseHandle. One lock guards the table; objects are released
// outside it, since releasing one may take other locks (named objects, views).
#include "kernel/kernel_object.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace platform::kernel {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t lastValue = 0;
};

// Never destroyed: objects still open at exit go with the process, and no other
// static object's destruction can reach a destroyed table.
HandleTable &Table()
{
    static auto *table = new HandleTable;
    return *table;
}

} // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    auto &table = Table();
    const std::lock_guard guard(table.lock);
    // Multiples of four, as the system's own handles are.
    table.lastValue += 4;
    table.objects.emplace(table.lastValue, std::move(object));
    return reinterpret_cast<HANDLE>(table.lastValue);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle)
{
    auto &table = Table();
    const std::lock_guard guard(table.lock);
    const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

} // namespace platform::kernel

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    using namespace platform::kernel;
    std::shared_ptr<KernelObject> released;
    {
        auto &table = Table();
        const std::lock_guard guard(table.lock);
        const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(hObject));
        if (found == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        released = std::move(found->second);
        table.objects.erase(found);
    }
    return TRUE;
}
