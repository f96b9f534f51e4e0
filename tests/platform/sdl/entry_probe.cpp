// A program on the layer's entry point: its WinMain reports what it was given.
#include "win32.h"

#include <cstring>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    if (instance != GetModuleHandleA(nullptr) || previous != nullptr || showCommand != SW_SHOWNORMAL)
        return 8;
    return std::strcmp(commandLine, "one two") == 0 ? 7 : 9;
}
