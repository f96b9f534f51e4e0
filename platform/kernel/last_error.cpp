// The per-thread last-error code.
#include "win32.h"

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

// Reading leaves the code in place until this thread's next SetLastError.
DWORD WINAPI GetLastError()
{
    return t_lastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}
