/*
 * Opens and closes the one handle a CFileHandle owns, refusing anything but disk files.
 */
#include "storage/file_handle.h"

bool CFileHandle::OpenDiskFile(const char *path, DWORD access, DWORD share, DWORD disposition)
{
    Close();
    m_handle = CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (IsOpen() && GetFileType(m_handle) != FILE_TYPE_DISK) {
        Close();
        // Set after Close, because closing could change the code the caller reads.
        SetLastError(ERROR_ACCESS_DENIED);
    }
    return IsOpen();
}

bool CFileHandle::Close()
{
    if (!IsOpen())
        return true;
    const bool closed = CloseHandle(m_handle) != FALSE;
    m_handle = INVALID_HANDLE_VALUE;
    return closed;
}
