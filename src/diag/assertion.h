// The assertion message: a failed check is reported in an error box that lets the user
// continue or end the program.
#pragma once

#include "win32.h"

#include <string>

// Reports the failed check `expression` at the given line of the named source file.
void AssertionFailed(const char *expression, const char *fileName, unsigned lineNumber);

// The text of the box for a failed check.
std::string AssertionText(const char *expression, const char *fileName, unsigned lineNumber);

// The window that Cancel in the assertion box destroys, ending the program.
void SetAssertionWindow(HWND mainWindow);
