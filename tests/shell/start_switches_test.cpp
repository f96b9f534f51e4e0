// Reading the album's switches from a Windows command line: the C runtime's splitting
// rules, the switch names, and where reading stops.
#include "shell/start_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StartSwitches, TheCommandLineIsSplitAsTheWindowsRuntimeSplitsIt)
{
    // Input starts with the first argument, with no program path before it. Backslashes count
    // specially only before a quote: each pair gives one backslash, and an odd one left over makes
    // the quote literal. So two and a quote give one backslash and open quoting, while three and a
    // quote give a backslash and a plain quote. Inside quotes, a doubled quote gives one quote
    // character.
    const struct {
        const char *commandLine;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"--help", {"--help"}},
        {"  a\tb  c ", {"a", "b", "c"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a\\b c\\\\d", {"a\\b", "c\\\\d"}},
        {"\\\"x", {"\"x"}},
        {"\\\\\"x y\"", {"\\x y"}},
        {"\\\\\\\"x", {"\\\"x"}},
        {"\"a \"\"b\"\" c\"", {"a \"b\" c"}},
        {"\"C:\\a b\\\\\" next", {"C:\\a b\\", "next"}},
        {"\"unclosed quote", {"unclosed quote"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CStartSwitches::SplitCommandLine(c.commandLine), c.arguments) << c.commandLine;
    // A null command line counts as an empty one.
    EXPECT_TRUE(CStartSwitches::SplitCommandLine(nullptr).empty());
}

TEST(StartSwitches, EachSwitchSetsItsOwnFieldAndNoneSetsNothing)
{
    const StartSwitches none = CStartSwitches::Read("");
    EXPECT_FALSE(none.help || none.version || none.windowed || none.noMusic || none.noSound || none.childLock);
    EXPECT_FALSE(none.unknown);
    EXPECT_TRUE(none.MusicOn());

    // The quoted switch shows that names are compared after splitting has removed the quotes.
    const StartSwitches all = CStartSwitches::Read("--windowed --no-music \"--child-lock\" --no-sound --version");
    EXPECT_TRUE(all.windowed && all.noMusic && all.childLock && all.noSound && all.version);
    EXPECT_FALSE(all.help);
    EXPECT_FALSE(all.unknown);
    EXPECT_TRUE(CStartSwitches::Read("/?").help);
    EXPECT_TRUE(CStartSwitches::Read("--help").help);
    // All sound off is the tune off too.
    EXPECT_FALSE(CStartSwitches::Read("--no-sound").MusicOn());
    EXPECT_FALSE(CStartSwitches::Read("--no-music").MusicOn());
}

// The offending argument is kept in unknown as it was split, and later switches stay unread: with
// "--windowed stray --child-lock", unknown is "stray" and childLock stays false. Names must match
// exactly, including case.
TEST(StartSwitches, ReadingStopsAtTheFirstArgumentThatIsNoSwitch)
{
    const struct {
        const char *commandLine;
        const char *unknown;
    } cases[] = {
        {"--windowd", "--windowd"},
        {"--HELP", "--HELP"},
        {"-h", "-h"},
        {"--windowed stray --child-lock", "stray"},
        {"--help=yes", "--help=yes"},
        {"\"\"", ""},
    };
    for (const auto &c : cases) {
        const StartSwitches switches = CStartSwitches::Read(c.commandLine);
        // Presence is checked apart from the text, because a quoted empty argument is unknown too
        // and holds an empty string. The assert also guards the dereference below.
        ASSERT_TRUE(switches.unknown) << c.commandLine;
        EXPECT_EQ(*switches.unknown, c.unknown) << c.commandLine;
        EXPECT_FALSE(switches.childLock) << c.commandLine;
    }
}

TEST(StartSwitches, TheHelpNamesEverySwitchAndTheParentsChord)
{
    const std::string help = CStartSwitches::HelpText();
    for (const char *name : {"--help", "--version", "--windowed", "--no-music", "--no-sound", "--child-lock"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_NE(help.find("hold Ctrl and Shift and press Q"), std::string::npos);
    // The version macro is a string literal, joined to its neighbours at compile time.
    EXPECT_EQ(CStartSwitches::VersionText(), "Vellumora " VELLUMORA_VERSION "\n");
}

} // namespace
