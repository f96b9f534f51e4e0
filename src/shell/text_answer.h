// Answers a switch such as --help with a text: on the program's standard output or
// error stream where it has one (a terminal, a pipe or a file), otherwise, as for a
// program started from a menu or shortcut on Windows, in a message box.
#pragma once

#include "win32.h"

#include <string>

// standardHandle is STD_OUTPUT_HANDLE or STD_ERROR_HANDLE; an error's box carries the
// warning icon.
void AnswerWithText(const std::string &text, DWORD standardHandle);
