// An open file behind a file handle.
#pragma once

#include "kernel/kernel_object.h"

#include <sys/types.h>

namespace platform::kernel {

class FileObject : public KernelObject {
public:
    // Takes the descriptor, opened with the given access and sharing, and enters the
    // file among the open ones that later opens are checked against.
    FileObject(int descriptor, DWORD access, DWORD share, dev_t device, ino_t inode);
    ~FileObject() override;
    FileObject(const FileObject &) = delete;
    FileObject &operator=(const FileObject &) = delete;

    int Descriptor() const { return m_descriptor; }
    bool CanRead() const { return (m_access & GENERIC_READ) != 0; }
    bool CanWrite() const { return (m_access & GENERIC_WRITE) != 0; }

    // True when an open of this file with the given access and sharing would be
    // refused with ERROR_SHARING_VIOLATION because of the opens already made here.
    static bool ConflictsWithOpenFiles(dev_t device, ino_t inode, DWORD access, DWORD share);

private:
    int m_descriptor;
    DWORD m_access;
    DWORD m_share;
    dev_t m_device;
    ino_t m_inode;
};

} // namespace platform::kernel
