/*
 * Drives print dialogs from outside through xdotool, reading exit statuses as answers, and
 * prepares the display and locale in this process's environment. Programs copy that environment
 * when they start, so both must be set up before them.
 */
#include "print_desktop.h"

#include "print_server.h"
#include "support/x_server.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

using namespace std::chrono_literals;

void StartXServer() {
    // Built once and kept until the program exits, so a failed start is not retried and each later
    // call throws too.
    static XServer server("1024x768x24");
    if (!server.Started())
        throw std::runtime_error("Xvfb did not start (Debian package xvfb)");
}

void ChooseGermanLocale(const std::filesystem::path &folder) {
    // Built from the locale sources of the Debian package locales, without touching the system's.
    const std::filesystem::path locales = folder / "locales";
    std::filesystem::create_directories(locales);
    if (Run("localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1") != 0)
        throw std::runtime_error("the German locale could not be made (Debian package locales)");
    setenv("LOCPATH", locales.c_str(), 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
}

bool PrintDialogShows(const std::string &title) {
    return Run("xdotool search --onlyvisible --name '^" + title + "$' >/dev/null 2>&1") == 0;
}

bool AnswerPrintDialog(const std::string &key, const std::atomic<bool> &stop, const std::string &title) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    bool seen = false;
    while (!stop && std::chrono::steady_clock::now() < deadline) {
        const bool shown = PrintDialogShows(title);
        if (shown)
            Run("xdotool key " + key + " >/dev/null 2>&1");
        else if (seen)
            break;
        seen = seen || shown;
        std::this_thread::sleep_for(300ms);
    }
    return seen;
}

// The thread writes m_seen, a plain bool, so it is read only after join(). m_thread is declared
// last, so both flags are initialised before the thread starts.
DialogAnswer::DialogAnswer(std::string key)
    : m_thread([this, key = std::move(key)] { m_seen = AnswerPrintDialog(key, m_stop); }) {}

DialogAnswer::~DialogAnswer() {
    // Set before join(), which could otherwise wait out the full minute.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool DialogAnswer::Seen() {
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}
