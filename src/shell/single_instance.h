// One copy of the album per machine: a named mutex tells a second copy that another one
// runs, and a cell shared by all copies holds the first copy's main window so the second
// can bring it to the front before it ends.
#pragma once

#include "win32.h"

class CSingleInstance {
public:
    CSingleInstance() = default;
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance &) = delete;
    CSingleInstance &operator=(const CSingleInstance &) = delete;

    // True when this copy may go on. The mutex is named className immediately followed
    // by suffix. When another copy runs, its window (if known yet) is restored and
    // brought to the front, and the answer is false. When the mutex cannot be made, a
    // message box says so and the answer is false too.
    bool Check(const char *className, const char *suffix);

    // The first copy stores its main window once it exists.
    void StoreWindow(HWND window);
    // The window in the shared cell; null while the first copy has not stored it.
    HWND StoredWindow() const;

private:
    bool OpenCell(const char *name);

    HANDLE m_hMutex = nullptr;
    HANDLE m_hCell = nullptr;
    volatile DWORD *m_pCell = nullptr;
};
