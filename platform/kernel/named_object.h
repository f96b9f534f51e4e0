// Named kernel objects (mutexes, page-file-backed sections) in one namespace shared by
// every process of the user. A process holding an object of a name keeps the name's
// file in the runtime folder open with a shared flock; the object exists while anyone
// holds that lock, so it goes with a process however the process ends. Creating and
// opening names is serialised between processes by an exclusive flock on a guard file.
#pragma once

#include "kernel/kernel_object.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::kernel {

enum class NameKind { Mutex, Section };

// This process's hold on a name: the name's file, open and share-locked.
class NameHold {
public:
    NameHold(std::string folder, std::string path, int descriptor);
    // Removes the name's file when no other process holds it any more.
    ~NameHold();
    NameHold(const NameHold &) = delete;
    NameHold &operator=(const NameHold &) = delete;

    int Descriptor() const { return m_descriptor; }

private:
    std::string m_folder;
    std::string m_path;
    int m_descriptor;
};

// Base of the objects that may carry a name; an unnamed one has no hold.
class NamedObject : public KernelObject {
public:
    NamedObject(NameKind kind, std::unique_ptr<NameHold> hold)
        : m_kind(kind), m_hold(std::move(hold))
    {
    }

    NameKind Kind() const { return m_kind; }
    const NameHold *Hold() const { return m_hold.get(); }

private:
    NameKind m_kind;
    std::unique_ptr<NameHold> m_hold;
};

// Called while the name is being taken, for a name this process did not hold yet: gets
// the name's file and whether the object is new to the system; prepares the file (a
// new section sizes it) and returns false with the last error set on failure.
using PrepareName = std::function<bool(int descriptor, bool created)>;
// Makes this process's object from its hold on the name.
using MakeNamed = std::function<std::shared_ptr<NamedObject>(std::unique_ptr<NameHold> hold, bool created)>;

// Finds or takes the named object of this kind. When this process already has an
// object of the name it is returned; otherwise, with mayCreate, the name is created or
// joined; without it, only a name some process holds is joined. existed tells whether
// the object was there before the call. On failure returns null with the last error:
// ERROR_INVALID_HANDLE (the name belongs to another kind of object),
// ERROR_FILE_NOT_FOUND (nothing to open), ERROR_PATH_NOT_FOUND (a backslash in the
// name), ERROR_FILENAME_EXCED_RANGE, or the runtime folder's failure.
std::shared_ptr<NamedObject> AcquireName(NameKind kind, const char *name, bool mayCreate, bool &existed,
                                         const PrepareName &prepare, const MakeNamed &make);

} // namespace platform::kernel
