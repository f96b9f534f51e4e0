// The kernel area's objects behind HANDLE values, and the process-wide table that
// hands out the values. Every call that takes a handle finds its object here.
#pragma once

#include "win32.h"

#include <memory>

namespace platform::kernel {

// Base of every object a kernel handle can name (files, sections, mutexes). An object
// lives while a handle or another object (a mapped view, a section over a file) holds it.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Enters the object in the table and returns its new handle, never null or
// INVALID_HANDLE_VALUE; handle values are not reused.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object of a handle when it is of type T; otherwise null with ERROR_INVALID_HANDLE.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> FindHandleOf(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(FindHandle(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace platform::kernel
