// main() of the album and the demo programs on Linux: starts the layer and runs the
// application's WinMain with the arguments as one Windows command line. Without a
// display the program runs only as far as it needs no window.
#include "mm/audio_mixer.h"
#include "sdl/screen.h"
#include "sdl/session_end.h"
#include "win32.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <string>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace {

// Appends one argument the way a Windows program's arguments are joined into its
// command line, so that the C runtime's splitting gives it back unchanged: quoted when
// it is empty or holds white space or a quote; inside the quotes, backslashes are
// doubled before a quote (which itself is escaped) and before the closing quote.
void AppendArgument(std::string &commandLine, const std::string &argument)
{
    if (!commandLine.empty())
        commandLine += ' ';
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        commandLine += argument;
        return;
    }
    commandLine += '"';
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        commandLine.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        commandLine += c;
    }
    commandLine.append(backslashes * 2, '\\');
    commandLine += '"';
}

} // namespace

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
        screen.RefuseToOpen(std::string("Vellumora needs a display to show the album on, and there is none") +
                            (std::getenv("DISPLAY") == nullptr ? " (DISPLAY is not set)" : " that it can open") +
                            ".\n");
    } else {
        sessionEnd.WatchDisplay();
        // The audio device and the sound font start now, so that the font has loaded in
        // the background by the time the program opens its MIDI output.
        platform::mm::Mixer();
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        AppendArgument(commandLine, argv[i]);
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
