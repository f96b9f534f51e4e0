// The message queue of the user-interface thread and the order in which messages are
// retrieved: posted messages first (also those posted while others are handled), then
// the quit message, then input, then WM_PAINT for the first window that needs it. A
// posted message may come from any thread; a thread waiting for messages wakes up.
#pragma once

#include "api/user.h"
#include "user/message_filter.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace platform::user {

class MessageQueue {
public:
    static MessageQueue &Instance();

    // Milliseconds since the system started, the time of messages.
    static DWORD Now();

    // Any thread.
    void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int exitCode);
    // A destroyed window's posted messages go with it.
    void Purge(HWND window);

    // The next message in retrieval order that passes the filter; with `remove`,
    // posted, quit and input messages are taken out (WM_PAINT stays until the window
    // is validated). Requests of other processes are served and the desktop's events
    // collected first.
    bool Retrieve(MSG &out, const MessageFilter &filter, bool remove);
    // Blocks until a message passing the filter can be retrieved, showing the screen
    // while it waits.
    void Wait(const MessageFilter &filter);

    const MSG &Last() const { return m_last; }

private:
    bool TakePosted(MSG &out, const MessageFilter &filter, bool remove);
    bool TakePaint(MSG &out, const MessageFilter &filter);

    std::mutex m_lock;
    std::deque<MSG> m_posted;
    bool m_quit = false;
    int m_exitCode = 0;
    std::atomic<bool> m_waiting{false};
    MSG m_last{};
};

} // namespace platform::user
