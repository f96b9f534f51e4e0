// The logging switch, fixed when the program is linked (see src/CMakeLists.txt).
#pragma once

extern const bool g_bLoggingOn;
