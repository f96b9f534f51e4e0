/*
 * Reads and writes one file at a time, tracking position and size itself instead of relying on the
 * system's file pointer. Open either maps the whole file, after which Read copies from the view,
 * or keeps the handle for positioned reads; Create prepares the handle for Write. Close must
 * succeed before the same object can open another file. The home folder is shared by all objects
 * and has to be recorded before names are resolved against it.
 */
#include "storage/file_manager.h"

#include "diag/log.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Constructed on first use, so it exists however early a path is asked for; empty means that no
// folder is recorded.
std::string &HomeFolder()
{
    static std::string homeFolder;
    return homeFolder;
}

} // namespace

CFileManager::CFileManager(bool useMapping) : m_bUseMapping(useMapping) {}

CFileManager::~CFileManager()
{
    Close();
}

// m_hIoHandle is not tested because it is only ever a copy of m_hFile.
bool CFileManager::HoldsNothing() const
{
    return m_pView == nullptr && m_hMapping == nullptr && m_hFile == INVALID_HANDLE_VALUE;
}

// Forgets the handles without releasing them, so it may run only once they are released. The
// mapping choice is kept for the next Open.
void CFileManager::Reset()
{
    m_pView = nullptr;
    m_hIoHandle = INVALID_HANDLE_VALUE;
    m_nBaseOffset = 0;
    m_nSize = 0;
    m_nPosition = 0;
    m_hFile = INVALID_HANDLE_VALUE;
    m_hMapping = nullptr;
}

bool CFileManager::Open(const char *name)
{
    // An object that still holds a file keeps it; opening over it would lose the handles.
    if (!HoldsNothing())
        return false;
    const auto path = MakeFullPath(name);
    m_hFile = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;

    // Sizes beyond the signed 32-bit range cannot be positioned in, so such files are refused.
    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(m_hFile, &sizeHigh);
    // Only disk files are read: a FIFO or a device at a picture's name is refused.
    bool opened = GetFileType(m_hFile) == FILE_TYPE_DISK &&
                  !(size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) && sizeHigh == 0 &&
                  size <= 0x7FFFFFFFu;
    if (opened) {
        m_nSize = static_cast<std::int32_t>(size);
        // An empty file cannot be mapped, so in mapping mode it opens with neither view nor I/O
        // handle, and Read then reports nothing to read.
        if (!m_bUseMapping) {
            // The same handle under a second name; only m_hFile is closed.
            m_hIoHandle = m_hFile;
            m_nBaseOffset = 0;
        } else if (m_nSize != 0) {
            m_hMapping = CreateFileMappingA(m_hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
            if (m_hMapping != nullptr)
                m_pView = static_cast<const BYTE *>(MapViewOfFile(m_hMapping, FILE_MAP_READ, 0, 0, 0));
            opened = m_pView != nullptr;
        }
    }
    if (!opened) {
        // Keep the failure's code for the caller through the releases.
        const DWORD error = GetLastError();
        Close();
        SetLastError(error);
    }
    return opened;
}

bool CFileManager::Create(const char *name)
{
    if (!HoldsNothing())
        return false;
    const auto path = MakeFullPath(name);
    m_hFile = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;
    // CREATE_ALWAYS leaves the file empty, which matches the size and position of zero already
    // held.
    m_hIoHandle = m_hFile;
    m_nBaseOffset = 0;
    return true;
}

bool CFileManager::Close()
{
    // Later releases still run after a failure, but the first failure's code is the one reported.
    DWORD firstError = ERROR_SUCCESS;
    const auto keep = [&firstError](BOOL released) {
        if (!released && firstError == ERROR_SUCCESS)
            firstError = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_GEN_FAILURE;
    };
    if (m_pView != nullptr)
        keep(UnmapViewOfFile(m_pView));
    if (m_hMapping != nullptr)
        keep(CloseHandle(m_hMapping));
    if (m_hFile != INVALID_HANDLE_VALUE)
        keep(CloseHandle(m_hFile));
    const bool released = firstError == ERROR_SUCCESS;
    if (released)
        Reset();
    SetLastError(firstError);
    return released;
}

bool CFileManager::Read(void *buffer, std::uint32_t count, std::uint32_t *outCount)
{
    bool result = true;
    // Cannot go below zero: Seek clamps the position to the size, and Write raises the size with
    // it.
    const auto left = static_cast<std::uint32_t>(m_nSize - m_nPosition);
    if (m_pView != nullptr) {
        // With 100 bytes, position 90 and a request for 20, the last 10 are copied, the position
        // becomes 100 and the result is false.
        if (count > left) {
            count = left;
            result = false;
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        if (count > 0) {
            std::memcpy(buffer, m_pView + m_nPosition, count);
            m_nPosition += static_cast<std::int32_t>(count);
        }
    } else if (m_hIoHandle == INVALID_HANDLE_VALUE || m_nPosition == m_nSize) {
        // Reached with no file, with an empty mapped file and at the end of the file.
        count = 0;
        result = false;
    } else {
        // Seek changes only m_nPosition, so the handle has to be moved before the transfer.
        if (SetFilePointer(m_hIoHandle, m_nBaseOffset + m_nPosition, nullptr, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER)
            return false;
        DWORD got = 0;
        // Unlike the mapped branch, a read cut short by the end of the file still succeeds here;
        // outCount tells how much arrived.
        result = ReadFile(m_hIoHandle, buffer, count, &got, nullptr) != FALSE;
        if (result && got > 0)
            m_nPosition += static_cast<std::int32_t>(got);
        count = got;
    }
    if (outCount != nullptr)
        *outCount = count;
    return result;
}

bool CFileManager::Seek(std::int32_t offset, int origin)
{
    // Worked out in 64 bits so that no offset can overflow before the clamp.
    std::int64_t target;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        target = static_cast<std::int64_t>(m_nPosition) + offset;
        break;
    // A positive offset moves back from the end: size 100 and offset 30 give 70.
    case 2:
        target = static_cast<std::int64_t>(m_nSize) - offset;
        break;
    default:
        return false;
    }
    const bool inside = target >= 0 && target <= m_nSize;
    if (!inside)
        SetLastError(ERROR_INVALID_PARAMETER);
    // An out-of-range seek fails but still moves: with size 100, a target of 120 stops at 100 and
    // a target of -5 at 0.
    m_nPosition = static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, m_nSize));
    return inside;
}

std::int32_t CFileManager::GetPosition()
{
    return m_nPosition;
}

std::int32_t CFileManager::GetSize()
{
    return m_nSize;
}

bool CFileManager::Write(const void *buffer, std::uint32_t count, std::uint32_t *outCount)
{
    // Zeroed first, so that each early return reports nothing written.
    if (outCount != nullptr)
        *outCount = 0;
    // A mapped file has no I/O handle, so writing to it is refused here too.
    if (m_hIoHandle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // The position must stay a signed 32-bit number.
    if (count > static_cast<std::uint32_t>(0x7FFFFFFF - m_nPosition)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (SetFilePointer(m_hIoHandle, m_nBaseOffset + m_nPosition, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    DWORD written = 0;
    const bool result = WriteFile(m_hIoHandle, buffer, count, &written, nullptr) != FALSE;
    // Whatever reached the file counts: the position follows it and the size grows with it.
    m_nPosition += static_cast<std::int32_t>(written);
    // Overwriting inside the file keeps the size: 30 bytes at position 20 of 100 leave it at 100,
    // while 30 at position 90 make it 120.
    m_nSize = std::max(m_nSize, m_nPosition);
    if (outCount != nullptr)
        *outCount = written;
    return result;
}

void CFileManager::RecordHomeFolder()
{
    // The folder may change length between asking and fetching; ask again until it fits.
    DWORD length = GetCurrentDirectoryA(0, nullptr);
    while (length > 0) {
        std::vector<char> buffer(length, '\0');
        const DWORD fetched = GetCurrentDirectoryA(length, buffer.data());
        // On success the count leaves out the terminator and is smaller than the buffer; when the
        // buffer is too small, it is the size needed, terminator included. A folder of 8
        // characters asks for 9 and then returns 8.
        if (fetched < length) {
            HomeFolder().assign(buffer.data(), fetched);
            return;
        }
        length = fetched;
    }
}

std::string CFileManager::MakeFullPath(const std::string &relativeName)
{
    const auto &home = HomeFolder();
    return home.empty() ? relativeName : home + relativeName;
}

bool CFileManager::DirectoryExists(const char *path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes only the last folder of the path; its parent must exist, and an existing folder gives
// false.
bool CFileManager::MakeDirectory(const char *path)
{
    return CreateDirectoryA(path, nullptr) != FALSE;
}

void CFileManager::CheckForAndCreateDirectory(const char *path)
{
    if (!DirectoryExists(path))
        MakeDirectory(path);
    // Logged whether or not a folder was made, so the line does not prove that it exists.
    LogMessage("CFileManager::CheckForAndCreateDirectory %s", path);
}
