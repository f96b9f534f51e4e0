// main() of the album and the demo programs on Linux: makes sure there is a display,
// starts the layer and runs the application's WinMain.
#include "mm/audio_mixer.h"
#include "sdl/screen.h"
#include "sdl/session_end.h"
#include "win32.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int main(int argc, char **argv)
{
    // The end of the session reaches the windows as on Windows; SDL's own handlers
    // would make a close request of a signal, which a modal dialog takes for Cancel.
    auto &sessionEnd = platform::sdl::SessionEnd::Instance();
    sessionEnd.WatchSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL quietly falls back to drawing nowhere when it finds no display; only a
    // test that asks for such a driver on purpose may run that way.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    auto &screen = platform::sdl::Screen::Instance();
    const char *driver = screen.StartVideo() ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool headless = driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    if (driver == nullptr || (headless && !driverChosen)) {
        std::fprintf(stderr, "Vellumora needs a display to show the album on, and there is none%s.\n",
                     std::getenv("DISPLAY") == nullptr ? " (DISPLAY is not set)" : " that it can open");
        return 1;
    }
    sessionEnd.WatchDisplay();
    // The audio device and the sound font start now, so that the font has loaded in the
    // background by the time the program opens its MIDI output.
    platform::mm::Mixer();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
