// timeGetTime: milliseconds since the system started, wrapping at 2^32 as documented.
#include "win32.h"

#include <ctime>

DWORD WINAPI timeGetTime()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(milliseconds);
}
