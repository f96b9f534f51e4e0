// The entry point refuses to show a window without a display unless a headless driver
// is asked for, and hands WinMain its arguments as one Windows command line.
#include <gtest/gtest.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errors;
};

Outcome RunProbe(const std::vector<std::string> &environment, const std::vector<std::string> &arguments = {"one", "two"})
{
    int errors[2];
    if (pipe(errors) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    std::vector<char *> env;
    for (const std::string &variable : environment)
        env.push_back(const_cast<char *>(variable.c_str()));
    env.push_back(nullptr);
    std::vector<char *> argv{const_cast<char *>(ENTRY_PROBE)};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, ENTRY_PROBE, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    Outcome outcome;
    char buffer[256];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof(buffer))) > 0;)
        outcome.errors.append(buffer, static_cast<std::size_t>(n));
    close(errors[0]);
    int status = 0;
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

TEST(Entry, WithoutADisplayTheProgramSaysSoAndEnds)
{
    const Outcome outcome = RunProbe({"HOME=/tmp"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("needs a display"), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("DISPLAY is not set"), std::string::npos) << outcome.errors;
}

TEST(Entry, AHeadlessDriverAskedForRunsWinMainWithTheCommandLine)
{
    const Outcome outcome = RunProbe({"HOME=/tmp", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(outcome.exitCode, 7) << outcome.errors;
    EXPECT_NE(outcome.errors.find("[one two]"), std::string::npos) << outcome.errors;
}

TEST(Entry, WithoutADisplayAProgramThatMakesNoWindowRuns)
{
    const Outcome outcome = RunProbe({"HOME=/tmp"}, {"no window"});
    EXPECT_EQ(outcome.exitCode, 5) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("needs a display"), std::string::npos) << outcome.errors;
}

// Each argument comes through as the Windows C runtime would split the command line
// back into it: quoted where it is empty or holds blanks or quotes, its backslashes
// doubled only before a quote.
TEST(Entry, TheArgumentsAreJoinedAsAWindowsCommandLine)
{
    const struct {
        std::vector<std::string> arguments;
        const char *commandLine;
    } cases[] = {
        {{"--help"}, "[--help]"},
        {{"two words", "x"}, "[\"two words\" x]"},
        {{""}, "[\"\"]"},
        {{"say \"hi\""}, "[\"say \\\"hi\\\"\"]"},
        {{"C:\\a b\\"}, "[\"C:\\a b\\\\\"]"},
        {{"a\\b"}, "[a\\b]"},
    };
    for (const auto &c : cases) {
        const Outcome outcome =
            RunProbe({"HOME=/tmp", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, c.arguments);
        EXPECT_NE(outcome.errors.find(c.commandLine), std::string::npos) << c.commandLine << " in " << outcome.errors;
    }
}

} // namespace
