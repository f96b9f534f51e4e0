// A private print spooler for one test: cupsd with all its state in a fresh folder,
// reached through CUPS_SERVER, with a PDF queue that prints into a file of that folder.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class PrintServer {
public:
    enum class Queue { None, NotDefault, Default };

    // Starts the spooler with the queue "FILEPDF" (A4) as asked; fails the test when it cannot.
    explicit PrintServer(Queue queue);
    ~PrintServer();
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    const std::filesystem::path &Folder() const { return m_folder; }
    std::filesystem::path PrintedFile() const { return m_folder / "out.pdf"; }

    // Waits until the spooler has finished every job, and at least `atLeast` of them (jobs
    // another process is still handing over); the titles of those that completed.
    std::vector<std::string> WaitForJobs(std::size_t atLeast = 0) const;

private:
    std::filesystem::path m_folder;
    pid_t m_daemon = -1;
};

// A picture read from a PPM file ("P6", 8 bits per sample).
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    unsigned long At(int x, int y) const; // 0xRRGGBB
};

// Runs a command line through the shell; its exit status.
int Run(const std::string &command);

// The first page of a PDF file rendered at 300 dpi by poppler.
RgbPicture RenderPdf(const std::filesystem::path &pdf);
