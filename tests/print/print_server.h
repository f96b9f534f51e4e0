// A private print spooler for one test: cupsd with all its state in a fresh folder,
// reached through CUPS_SERVER, with a PDF queue that prints into a file of that folder.
// Whatever it started is stopped and removed when it goes, also when it fails half-way.
#pragma once

#include "child_process.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PrintServer {
public:
    // NoSpooler: no cupsd at all, its socket unanswered; otherwise cupsd with no queue,
    // the queue, or the queue as the default printer.
    enum class Queue { NoSpooler, None, NotDefault, Default };

    // The printer description of the queue: cups-filters' generic PDF printer.
    static constexpr const char *kPdfPrinter = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

    // Starts the spooler with the queue "FILEPDF" (A4) as asked, described by the PPD file;
    // throws when it cannot.
    explicit PrintServer(Queue queue, const std::filesystem::path &ppd = kPdfPrinter);

    const std::filesystem::path &Folder() const { return m_folder.Path(); }
    std::filesystem::path PrintedFile() const { return Folder() / "out.pdf"; }

    // Waits until the spooler has finished every job, and at least `atLeast` of them (jobs
    // another process is still handing over); the titles of those that completed.
    std::vector<std::string> WaitForJobs(std::size_t atLeast = 0) const;

    // The sheets the spooler's page log records for all jobs (copies included).
    int PrintedSheets() const;

private:
    // A fresh folder under /tmp, removed with everything in it when it goes.
    class OwnFolder {
    public:
        OwnFolder();
        ~OwnFolder();
        OwnFolder(const OwnFolder &) = delete;
        OwnFolder &operator=(const OwnFolder &) = delete;
        const std::filesystem::path &Path() const { return m_path; }

    private:
        std::filesystem::path m_path;
    };

    // Destroyed in reverse order: the daemon stops before its folder goes.
    OwnFolder m_folder;
    std::optional<ChildProcess> m_daemon;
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

// A page of a PDF file (the first unless asked) rendered at 300 dpi by poppler.
RgbPicture RenderPdf(const std::filesystem::path &pdf, int page = 1);

// The number of pages of a PDF file, as poppler reads it.
int PdfPageCount(const std::filesystem::path &pdf);
