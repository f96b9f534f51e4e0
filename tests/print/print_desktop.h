// The desktop side of the printing tests: a private X server for the print dialog, and
// answering the dialog from the keyboard as a user would.
#pragma once

#include <atomic>
#include <string>
#include <thread>

// Starts one X server (Xvfb) for the whole test program on first use and points DISPLAY
// at it; fails the test when it cannot.
void StartXServer();

// While it lives, waits for the print dialog to show and presses the key (an xdotool key
// name) until the dialog goes: its Print button only answers once the printers are listed.
class DialogAnswer {
public:
    explicit DialogAnswer(std::string key);
    ~DialogAnswer();
    DialogAnswer(const DialogAnswer &) = delete;
    DialogAnswer &operator=(const DialogAnswer &) = delete;

    // Whether the dialog was seen on the screen.
    bool Seen() const { return m_seen; }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_seen{false};
    std::thread m_thread;
};
