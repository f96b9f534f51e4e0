/*
 * Registers a window class on demand and opens a window of it, returning null on failure.
 */
#include "test_window.h"

HWND CreateTestWindow(const char *className, WNDPROC procedure, DWORD style, int x, int y, int width, int height,
                      HWND parent)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // The first registration of a class name decides its procedure; later calls reuse that one.
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass); // fails harmlessly once the class exists
    return CreateWindowExA(0, className, "", style, x, y, width, height, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}
