/*
 * Turns a command line into a StartSwitches record and supplies the help and version texts. Read
 * has SplitCommandLine cut the line into arguments, then looks each one up in a table of names and
 * sets the field its row points to. The first argument without a row is kept in the record and
 * ends the reading.
 */
#include "shell/start_switches.h"

StartSwitches g_startSwitches;

namespace {

struct SwitchName {
    const char *name;
    // A pointer to the member lets one loop in Read set whichever switch a row names; two rows may
    // share a field, as --help and /? do.
    bool StartSwitches::*field;
};

const SwitchName kSwitches[] = {
    {"--help", &StartSwitches::help},         {"/?", &StartSwitches::help},
    {"--version", &StartSwitches::version},   {"--windowed", &StartSwitches::windowed},
    {"--no-music", &StartSwitches::noMusic},  {"--no-sound", &StartSwitches::noSound},
    {"--child-lock", &StartSwitches::childLock},
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> CStartSwitches::SplitCommandLine(const char *commandLine)
{
    std::vector<std::string> arguments;
    if (commandLine == nullptr)
        return arguments;
    const char *p = commandLine;
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (*p == '\0')
            return arguments;
        std::string argument;
        bool quoted = false;
        while (*p != '\0' && (quoted || !IsBlank(*p))) {
            if (*p == '\\') {
                std::size_t backslashes = 0;
                for (; *p == '\\'; ++p)
                    ++backslashes;
                // A run of backslashes with no quote after it is kept whole, so C:\a\b passes
                // unchanged.
                if (*p != '"') {
                    argument.append(backslashes, '\\');
                    continue;
                }
                // Three backslashes and a quote give one backslash and a literal quote; two and a
                // quote give one backslash and leave the quote to the grouping code below.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += *p++;
                    continue;
                }
            }
            if (*p == '"') {
                if (quoted && p[1] == '"') {
                    argument += '"';
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
                continue;
            }
            argument += *p++;
        }
        // An empty pair of quotes also gets here and yields an empty argument; a quote left open
        // runs to the end of the line.
        arguments.push_back(argument);
    }
}

StartSwitches CStartSwitches::Read(const char *commandLine)
{
    StartSwitches switches;
    for (const std::string &argument : SplitCommandLine(commandLine)) {
        bool known = false;
        for (const SwitchName &entry : kSwitches) {
            // The match is exact, including case: --Help counts as unknown.
            if (argument == entry.name) {
                switches.*entry.field = true;
                known = true;
                break;
            }
        }
        if (!known) {
            switches.unknown = argument;
            break;
        }
    }
    return switches;
}

std::string CStartSwitches::HelpText()
{
    return "Usage: vellumora [SWITCH]...\n"
           "A sticker album for young children. Without a switch it fills the screen and\n"
           "plays its tune and sounds.\n"
           "\n"
           "  --windowed     show the album in a 1024 x 768 window on the desktop\n"
           "  --no-music     play no tune (the sounds stay)\n"
           "  --no-sound     play no tune and no sounds\n"
           "  --child-lock   keep a child in the album: Quit, Q and Alt+F4 do nothing,\n"
           "                 the C key does not clear the page (the Clear button does),\n"
           "                 and the pointer and keyboard stay with the album.\n"
           "                 To quit, hold Ctrl and Shift and press Q.\n"
           "  --version      print the version and end\n"
           "  --help         print this help and end\n";
}

std::string CStartSwitches::VersionText()
{
    return "Vellumora " VELLUMORA_VERSION "\n";
}
