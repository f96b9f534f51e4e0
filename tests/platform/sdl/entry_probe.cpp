// A program on the layer's entry point: its WinMain reports what it was given. It
// writes its command line to standard error, then, unless that line is "no window",
// makes a top-level window, as a program that shows something does.
#include "win32.h"

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    if (instance != GetModuleHandleA(nullptr) || previous != nullptr || showCommand != SW_SHOWNORMAL)
        return 8;
    std::fprintf(stderr, "[%s]\n", commandLine);
    if (std::strcmp(commandLine, "\"no window\"") == 0)
        return 5;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "EntryProbe";
    RegisterClassExA(&windowClass);
    if (CreateWindowExA(0, "EntryProbe", "probe", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr) ==
        nullptr)
        return 6;
    return 7;
}
