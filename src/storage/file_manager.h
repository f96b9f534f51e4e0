// File access relative to the home folder: a read-only memory mapping of the whole
// file (or positioned reads through the handle), and the folder helpers.
#pragma once

#include "storage/file.h"
#include "win32.h"

#include <string>

class CFileManager : public CFile {
public:
    // useMapping: Open maps the file into memory; otherwise reads go through the handle.
    explicit CFileManager(bool useMapping = true);
    // Releases whatever is still held, so that an early return cannot leak the file.
    ~CFileManager() override;
    CFileManager(const CFileManager &) = delete;
    CFileManager &operator=(const CFileManager &) = delete;

    bool Open(const char *name) override;
    bool Create(const char *name) override;
    bool Close() override;
    bool Read(void *buffer, std::uint32_t count, std::uint32_t *outCount = nullptr) override;
    bool Seek(std::int32_t offset, int origin) override;
    std::int32_t GetPosition() override;
    std::int32_t GetSize() override;
    bool Write(const void *buffer, std::uint32_t count, std::uint32_t *outCount = nullptr) override;

    // Stores the process's current folder as the home folder; done once, at start-up.
    static void RecordHomeFolder();
    // The home folder followed directly by the relative name ("\data6\m0003.dat"),
    // or the name unchanged while no home folder is recorded.
    static std::string MakeFullPath(const std::string &relativeName);
    // These take the path as it is.
    static bool DirectoryExists(const char *path);
    static bool MakeDirectory(const char *path);
    // Creates the folder if it is not there, then logs.
    static void CheckForAndCreateDirectory(const char *path);

private:
    bool HoldsNothing() const;
    void Reset();

    const BYTE *m_pView = nullptr;
    HANDLE m_hIoHandle = INVALID_HANDLE_VALUE;
    std::int32_t m_nBaseOffset = 0;
    std::int32_t m_nSize = 0;
    std::int32_t m_nPosition = 0;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    HANDLE m_hMapping = nullptr;
    bool m_bUseMapping;
};
