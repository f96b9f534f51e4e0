// A forked child process for the tests of objects shared between processes. Parent
// and child pass single bytes to each other to take turns.
#pragma once

#include <functional>
#include <sys/types.h>

class ChildProcess {
public:
    // Forks; the child runs body and ends with its result as the exit code, without
    // returning into the test framework.
    explicit ChildProcess(const std::function<int(ChildProcess &)> &body);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Sends a byte to the other side / waits for one (0 when the other side has gone).
    void Tell(char message);
    char Await();

    // Parent only: waits for the child and returns its exit code, or -1 if it was killed.
    int Join();
    void Kill();

private:
    pid_t m_pid = -1;
    int m_toChild[2] = {-1, -1};
    int m_toParent[2] = {-1, -1};
    bool m_isChild = false;
};
