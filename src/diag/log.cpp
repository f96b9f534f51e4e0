#include "diag/log.h"

#include "diag/log_switch.h"
#include "win32.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

int LogMessage(const char *format, ...)
{
    if (!g_bLoggingOn)
        return 1;

    // Tenths of a second since the system started, the millisecond count taken as a
    // signed 32-bit number (negative after about 24.8 days).
    const auto milliseconds = static_cast<std::int32_t>(timeGetTime());
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%i:  ", milliseconds / 100);

    std::FILE *file = std::fopen("log.txt", "a+");
    if (file == nullptr)
        return 0;
    std::fputs(prefix, file);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
    return 1;
}
