/*
 * Runs a test body in a forked process, with one pipe for each direction. Both sides close the
 * ends they do not use, so a read ends once the other side has gone.
 */
#include "child_process.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::function<int(ChildProcess &)> &body)
{
    if (pipe(m_toChild) != 0 || pipe(m_toParent) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        m_isChild = true;
        close(m_toChild[1]);
        close(m_toParent[0]);
        _exit(body(*this));
    }
    close(m_toChild[0]);
    close(m_toParent[1]);
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        Kill();
        Join();
    }
    close(m_toChild[1]);
    close(m_toParent[0]);
}

void ChildProcess::Tell(char message)
{
    const int descriptor = m_isChild ? m_toParent[1] : m_toChild[1];
    [[maybe_unused]] const auto written = write(descriptor, &message, 1);
}

char ChildProcess::Await()
{
    const int descriptor = m_isChild ? m_toChild[0] : m_toParent[0];
    char message = 0;
    return read(descriptor, &message, 1) == 1 ? message : 0;
}

int ChildProcess::Join()
{
    int status = 0;
    if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid)
        return -1;
    // The child has been reaped and its number may be reused, so the destructor must no longer
    // kill or wait for it.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Kill()
{
    if (m_pid > 0)
        kill(m_pid, SIGKILL);
}
