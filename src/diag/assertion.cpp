/*
 * Formats a failed check, beeps and shows it in a task-modal box; any answer but OK destroys the
 * window registered through SetAssertionWindow, if there is one.
 */
#include "diag/assertion.h"

#include <cstdio>

namespace {
HWND s_hAssertionWindow = nullptr;
}

void SetAssertionWindow(HWND mainWindow)
{
    s_hAssertionWindow = mainWindow;
}

std::string AssertionText(const char *expression, const char *fileName, unsigned lineNumber)
{
    static const char kFormat[] = "at line %u in file %s: \"%s\": OK to continue.";
    // The whole text is kept, however long the file name is.
    const int length = std::snprintf(nullptr, 0, kFormat, lineNumber, fileName, expression);
    // The measuring pass returns a negative number on failure, which gives an empty text.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    // The extra byte is the string's own terminator, which snprintf overwrites with another zero.
    std::snprintf(text.data(), text.size() + 1, kFormat, lineNumber, fileName, expression);
    return text;
}

void AssertionFailed(const char *expression, const char *fileName, unsigned lineNumber)
{
    const std::string text = AssertionText(expression, fileName, lineNumber);
    MessageBeep(MB_OK);
    const int answer = MessageBoxA(nullptr, text.c_str(), "ASSERTION FAILURE: Value tested to 0",
                                   MB_TASKMODAL | MB_ICONERROR | MB_OKCANCEL);
    if (answer != IDOK && s_hAssertionWindow != nullptr)
        DestroyWindow(s_hAssertionWindow);
}
