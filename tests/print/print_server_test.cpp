// The print tests' private spooler stops the daemon it started, whether it was set up
// or failed half-way.
#include "print_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// The spooler daemons this process started and has not yet waited for.
int CupsdChildren()
{
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its bracket.
        const auto close = line.rfind(')');
        const auto open = line.find('(');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        count += parent == getpid() && line.substr(open + 1, close - open - 1) == "cupsd";
    }
    return count;
}

TEST(PrintServer, StopsItsSpoolerWhenItGoesAndWhenItsQueueCannotBeAdded)
{
    {
        PrintServer server(PrintServer::Queue::Default);
        EXPECT_EQ(CupsdChildren(), 1);
    }
    EXPECT_EQ(CupsdChildren(), 0);

    EXPECT_THROW(PrintServer(PrintServer::Queue::Default, "/nonexistent/printer.ppd"), std::runtime_error);
    EXPECT_EQ(CupsdChildren(), 0) << "a failed set-up leaves no spooler behind";
}

} // namespace
