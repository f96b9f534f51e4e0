/*
 * Starts Xvfb as a child process and waits on a pipe for its display number, which goes into
 * DISPLAY; the destructor terminates and reaps the child.
 */
#include "support/x_server.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

XServer::XServer(const char *screen)
{
    int ends[2];
    if (pipe(ends) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        close(ends[0]);
        const std::string fd = std::to_string(ends[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    // With the parent's write end open, the read below would never see end of file if Xvfb failed
    // to start.
    close(ends[1]);
    // Xvfb writes the display number it chose once it accepts clients.
    std::string number;
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ends[0]);
    if (!number.empty())
        setenv("DISPLAY", (":" + number).c_str(), 1);
    m_started = !number.empty();
}

XServer::~XServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}
