// A program the tests start in the background, ended when the object goes: asked with
// SIGTERM, killed if it has not ended within a few seconds, and always waited for.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // Starts the program (looked up in PATH) with its standard output and error written to
    // `output`; throws when it cannot be started.
    ChildProcess(const std::vector<std::string> &arguments, const std::filesystem::path &output);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Whether the program is still running (an ended one is waited for here).
    bool Running();

private:
    pid_t m_pid = -1;
};
