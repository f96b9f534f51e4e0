// A private X server (Xvfb) for the tests that need a real one: it picks its own display
// number, which DISPLAY names from then on, and it ends with the object.
#pragma once

#include <sys/types.h>

class XServer {
public:
    // screen: Xvfb's size and depth, e.g. "1024x768x24".
    explicit XServer(const char *screen);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool Started() const { return m_started; }

private:
    pid_t m_pid = -1;
    bool m_started = false;
};
