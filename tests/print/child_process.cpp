/*
 * Starts a program with posix_spawnp and tracks it by process id alone: m_pid is positive until
 * the program has been waited for, then -1. Running() both polls and reaps, so the destructor
 * calls it before each signal, since a reaped id may already belong to another process.
 */
#include "child_process.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

using namespace std::chrono_literals;

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions &) = delete;
    SpawnActions &operator=(const SpawnActions &) = delete;
    posix_spawn_file_actions_t *Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &arguments, const std::filesystem::path &output) {
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in the order added, so standard error joins the file just opened and both
    // streams share one write position.
    posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    // posix_spawnp returns an error number, not -1, hence the test against 0.
    if (arguments.empty() || posix_spawnp(&m_pid, argv[0], actions.Get(), nullptr, argv.data(), environ) != 0) {
        m_pid = -1;
        throw std::runtime_error("could not start " + (arguments.empty() ? std::string("a program") : arguments[0]));
    }
}

ChildProcess::~ChildProcess() {
    if (!Running())
        return;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    if (Running()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool ChildProcess::Running() {
    if (m_pid <= 0)
        return false;
    // With WNOHANG, 0 means still running; the child's id or an error both end the tracking.
    if (waitpid(m_pid, nullptr, WNOHANG) == 0)
        return true;
    m_pid = -1;
    return false;
}
