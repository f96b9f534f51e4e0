// The switches a parent or a teacher may start the album with, read from the command
// line the way Windows programs read theirs. Without a switch the album fills the
// screen, plays its tune and sounds, and can be quit from its Quit button and keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct StartSwitches {
    bool help = false;
    bool version = false;
    bool windowed = false;  // a 1024 x 768 window on the desktop, no display switch
    bool noMusic = false;   // no tune; the sounds stay
    bool noSound = false;   // neither the tune nor the sounds
    bool childLock = false; // only the parents' chord quits; C needs the button
    // The first argument that is not a switch; reading stops there.
    std::optional<std::string> unknown;

    bool MusicOn() const { return !noMusic && !noSound; }
};

class CStartSwitches {
public:
    // Splits a command line into its arguments by the rules of the Windows C runtime:
    // white space separates, double quotes group, backslashes are literal except before
    // a double quote (2n of them give n and a grouping quote, 2n + 1 give n and a
    // literal quote), and "" inside quotes is a literal quote.
    static std::vector<std::string> SplitCommandLine(const char *commandLine);
    // The switches of WinMain's command line (the arguments without the program's name).
    static StartSwitches Read(const char *commandLine);

    static std::string HelpText();
    static std::string VersionText();
};

// The switches the album was started with; read once by the entry point.
extern StartSwitches g_startSwitches;
