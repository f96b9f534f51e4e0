// The assertion message: ASSERT(expression) reports a failed check in an error box
// that lets the user continue or end the program.
#pragma once

#include "win32.h"

void AssertionFailed(const char *expression, const char *fileName, unsigned lineNumber);

// The window that Cancel in the assertion box destroys, ending the program.
void SetAssertionWindow(HWND mainWindow);

#define ASSERT(expression)                                                       \
    do {                                                                         \
        if (!(expression))                                                       \
            AssertionFailed(#expression, __FILE__, static_cast<unsigned>(__LINE__)); \
    } while (0)
