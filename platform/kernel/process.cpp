// Sleep and the module handle.
#include "win32.h"

#include "sdl/screen.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <string>
#include <strings.h>
#include <unistd.h>

// The start of the executable's image, placed by the linker; its address is the
// module handle, as the image base is on Windows.
extern "C" char __executable_start;

namespace {

std::string ExecutableName()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    path[length] = '\0';
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

void WINAPI Sleep(DWORD dwMilliseconds)
{
    // On Windows what a program draws shows at once; here the screen is presented when
    // the program waits, so a button drawn pressed before a pause shows during it.
    platform::sdl::Screen::Instance().PresentIfChanged();
    if (dwMilliseconds == INFINITE) {
        for (;;)
            pause();
    }
    if (dwMilliseconds == 0) {
        // Gives up the rest of the time slice.
        sched_yield();
        return;
    }
    timespec remaining{static_cast<time_t>(dwMilliseconds / 1000),
                       static_cast<long>(dwMilliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    const auto module = reinterpret_cast<HMODULE>(&__executable_start);
    if (lpModuleName == nullptr)
        return module;
    // The executable answers to its own name, with or without the ".exe" that the
    // Windows build's name carries. No other module is loaded.
    const auto name = ExecutableName();
    if (!name.empty() && (strcasecmp(lpModuleName, name.c_str()) == 0 ||
                          strcasecmp(lpModuleName, (name + ".exe").c_str()) == 0))
        return module;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}
