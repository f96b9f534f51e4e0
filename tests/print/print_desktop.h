// The desktop side of the printing tests: a private X server for the print dialog, and
// answering the dialog from the keyboard as a user would.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

// Starts one X server (Xvfb) for the whole test program on first use and points DISPLAY
// at it; fails the test when it cannot.
void StartXServer();

// Makes the German locale (de_DE.UTF-8) in the folder and chooses it for this process
// and the programs it starts, as a German desktop would (LANG); throws when it cannot.
void ChooseGermanLocale(const std::filesystem::path &folder);

// Waits for the print dialog to show and presses the key (an xdotool key name) until the
// dialog goes: its Print button only answers once the printers are listed. Whether the
// dialog (of that title: "Print" in English) was seen; it gives up after a minute, or
// when `stop` is set.
bool AnswerPrintDialog(const std::string &key, const std::atomic<bool> &stop, const std::string &title = "Print");

// Whether a print dialog of that title is shown.
bool PrintDialogShows(const std::string &title = "Print");

// Answers a dialog shown by this very process: AnswerPrintDialog on a thread of its own,
// stopped if it is still waiting when the object goes.
class DialogAnswer {
public:
    explicit DialogAnswer(std::string key);
    ~DialogAnswer();
    DialogAnswer(const DialogAnswer &) = delete;
    DialogAnswer &operator=(const DialogAnswer &) = delete;

    // Waits for the answer to end (the dialog has gone); whether the dialog was seen.
    bool Seen();

private:
    std::atomic<bool> m_stop{false};
    bool m_seen = false;
    std::thread m_thread;
};
