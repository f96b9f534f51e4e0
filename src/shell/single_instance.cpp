#include "shell/single_instance.h"

#include "diag/log.h"

#include <cstdio>
#include <string>

namespace {
// Mutexes and file mappings share one namespace, so the cell has a name of its own.
constexpr const char *kCellSuffix = "Window";
} // namespace

CSingleInstance::~CSingleInstance()
{
    if (m_pCell != nullptr)
        UnmapViewOfFile(const_cast<DWORD *>(m_pCell));
    if (m_hCell != nullptr)
        CloseHandle(m_hCell);
    if (m_hMutex != nullptr)
        CloseHandle(m_hMutex);
}

bool CSingleInstance::OpenCell(const char *name)
{
    // A new mapping starts zeroed: no window is known yet. The handle stays open for the
    // whole run so that the cell lives as long as the first copy.
    m_hCell = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), name);
    if (m_hCell == nullptr)
        return false;
    m_pCell = static_cast<volatile DWORD *>(MapViewOfFile(m_hCell, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(DWORD)));
    return m_pCell != nullptr;
}

bool CSingleInstance::Check(const char *className, const char *suffix)
{
    const std::string name = std::string(className) + suffix;
    m_hMutex = CreateMutexA(nullptr, TRUE, name.c_str());
    if (m_hMutex == nullptr) {
        // Without the mutex this copy cannot tell whether another one runs, and two
        // copies would overwrite each other's pages: it does not start.
        const DWORD error = GetLastError();
        LogMessage("CSingleInstance: the mutex could not be created (error %lu).", static_cast<unsigned long>(error));
        char text[256];
        std::snprintf(text, sizeof text,
                      "Vellumora cannot check whether it is already running (system error %lu), so it does not "
                      "start.",
                      static_cast<unsigned long>(error));
        MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONWARNING);
        return false;
    }
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    ReleaseMutex(m_hMutex);
    OpenCell((name + kCellSuffix).c_str());
    if (!existed)
        return true;

    HWND first = StoredWindow();
    if (first == nullptr)
        return false;
    if (IsIconic(first))
        ShowWindow(first, SW_RESTORE);
    SetForegroundWindow(first);
    return false;
}

void CSingleInstance::StoreWindow(HWND window)
{
    // Window handles carry 32 significant bits, so they fit the 32-bit cell.
    if (m_pCell != nullptr)
        *m_pCell = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window));
}

HWND CSingleInstance::StoredWindow() const
{
    return m_pCell != nullptr ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(*m_pCell)) : nullptr;
}
