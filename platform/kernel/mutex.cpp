// CreateMutexA and ReleaseMutex. Ownership belongs to a thread and counts recursive
// acquisitions; with a name, the mutex is one object for every process of the user.
#include "kernel/named_object.h"

#include <mutex>
#include <thread>

namespace platform::kernel {
namespace {

class MutexObject : public NamedObject {
public:
    MutexObject(std::unique_ptr<NameHold> hold, bool owned)
        : NamedObject(NameKind::Mutex, std::move(hold))
    {
        if (owned)
            TakeOwnership();
    }

    void TakeOwnership()
    {
        const std::lock_guard guard(m_lock);
        m_owner = std::this_thread::get_id();
        ++m_count;
    }

    // False when the calling thread does not own the mutex.
    bool Release()
    {
        const std::lock_guard guard(m_lock);
        if (m_count == 0 || m_owner != std::this_thread::get_id())
            return false;
        if (--m_count == 0)
            m_owner = {};
        return true;
    }

private:
    std::mutex m_lock;
    std::thread::id m_owner;
    unsigned m_count = 0;
};

} // namespace
} // namespace platform::kernel

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName)
{
    using namespace platform::kernel;
    if (lpName == nullptr || *lpName == '\0') {
        const HANDLE handle = InsertHandle(std::make_shared<MutexObject>(nullptr, bInitialOwner != FALSE));
        SetLastError(ERROR_SUCCESS);
        return handle;
    }
    bool existed = false;
    // Initial ownership is granted only to the caller that creates the mutex.
    const auto object = AcquireName(NameKind::Mutex, lpName, true, existed, nullptr,
                                    [&](std::unique_ptr<NameHold> hold, bool created) {
                                        return std::make_shared<MutexObject>(std::move(hold),
                                                                             created && bInitialOwner);
                                    });
    if (!object)
        return nullptr;
    const HANDLE handle = InsertHandle(object);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI ReleaseMutex(HANDLE hMutex)
{
    using namespace platform::kernel;
    const auto mutex = FindHandleOf<MutexObject>(hMutex);
    if (!mutex)
        return FALSE;
    if (!mutex->Release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
