// A file handle closed when it goes out of scope, and the one way the program opens its
// own files: as a regular file on the disk, never waiting on a FIFO or a device.
#pragma once

#include "win32.h"

class CFileHandle {
public:
    CFileHandle() = default;
    explicit CFileHandle(HANDLE handle) : m_handle(handle) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle &) = delete;
    CFileHandle &operator=(const CFileHandle &) = delete;

    // Opens the path with CreateFileA and keeps the handle only when it is a disk file;
    // false (nothing held) otherwise.
    bool OpenDiskFile(const char *path, DWORD access, DWORD share, DWORD disposition);
    // False when closing failed; nothing is held afterwards either way.
    bool Close();

    HANDLE Get() const { return m_handle; }
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
