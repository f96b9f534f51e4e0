/*
 * Gives each test a CUPS spooler of its own in a temporary folder, and reads back what was
 * printed. The constructor writes the configuration, points this process's environment at the
 * folder, and only then starts cupsd and lpadmin, which inherit those settings. Tests then wait
 * for the jobs, count sheets from the page log, and inspect the PDF through the pdfinfo and
 * pdftoppm programs. The environment is shared by the whole process and is not put back
 * afterwards.
 */
#include "print_server.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

void WriteText(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path) << text;
}

// Whether something is listening on the socket, found by connecting and hanging up at once. The
// address starts zeroed and the copy stops one byte short of its end, so the path stays
// null-terminated.
bool Accepts(const std::filesystem::path &socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.native().copy(address.sun_path, sizeof address.sun_path - 1);
    const bool connected = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

} // namespace

// Gives the command's exit code, or -1 when the shell was killed by a signal or could not be
// started, so a caller comparing with 0 sees each of these as failure.
int Run(const std::string &command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

PrintServer::OwnFolder::OwnFolder() {
    // mkdtemp replaces the X's in place, so this must be a writable array, and m_path is taken
    // from it only afterwards.
    char pattern[] = "/tmp/vellumora-cups-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("no temporary folder for the print spooler");
    m_path = pattern;
    // The spooler's filters run as another user and must reach the folder.
    chmod(pattern, 0755);
}

PrintServer::OwnFolder::~OwnFolder() {
    // The error_code overload keeps remove_all from throwing on a file error, which would end the
    // program from inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// The queue choice decides how far the setup goes: NoSpooler stops once the environment is set,
// None stops once cupsd answers, and the others add the FILEPDF queue, which Default also makes
// the default printer.
PrintServer::PrintServer(Queue queue, const std::filesystem::path &ppd) {
    for (const char *sub : {"spool", "cache", "state", "log", "ppd"})
        std::filesystem::create_directory(Folder() / sub);
    const std::string dir = Folder().string();
    WriteText(Folder() / "cupsd.conf", "Listen " + dir + "/cups.sock\n"
                                       "LogLevel warn\n"
                                       "WebInterface No\n"
                                       "Browsing No\n"
                                       "DefaultAuthType None\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // FileDevice lets a queue print to a file: address, which FILEPDF below relies on.
    WriteText(Folder() / "cups-files.conf", "FileDevice Yes\n"
                                            "ServerRoot " + dir + "\n"
                                            "RequestRoot " + dir + "/spool\n"
                                            "CacheDir " + dir + "/cache\n"
                                            "StateDir " + dir + "/state\n"
                                            "TempDir " + dir + "/spool\n"
                                            "AccessLog " + dir + "/log/access_log\n"
                                            "ErrorLog " + dir + "/log/error_log\n"
                                            "PageLog " + dir + "/log/page_log\n");

    // Everything in this process and its children talks to this spooler only, and no
    // user or system option file names a default printer.
    setenv("CUPS_SERVER", (dir + "/cups.sock").c_str(), 1);
    setenv("CUPS_SERVERROOT", dir.c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
    // The spooler and its administration tool live in sbin, which a user's PATH may lack.
    const char *path = std::getenv("PATH");
    setenv("PATH", ("/usr/sbin:/sbin:" + std::string(path ? path : "/usr/bin:/bin")).c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    // Forget any spooler this process talked to before.
    cupsSetServer(nullptr);

    if (queue == Queue::NoSpooler)
        return;
    const std::string out = dir + "/log/cupsd.out";
    try {
        // With -f cupsd stays in the foreground, so the process held in m_daemon is the spooler
        // itself and ending it ends the spooler.
        m_daemon.emplace(std::vector<std::string>{"cupsd", "-f", "-c", dir + "/cupsd.conf", "-s",
                                                  dir + "/cups-files.conf"},
                         out);
    } catch (const std::runtime_error &) {
        throw std::runtime_error("cupsd could not be started (Debian package cups-daemon)");
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // A started process is not yet listening, and lpadmin would fail too early. The loop also
    // stops at once if cupsd has exited, rather than using up the ten seconds.
    while (!Accepts(Folder() / "cups.sock")) {
        if (std::chrono::steady_clock::now() > deadline || !m_daemon->Running())
            throw std::runtime_error("cupsd did not start; see " + out);
        std::this_thread::sleep_for(20ms);
    }
    if (queue == Queue::None)
        return;
    // The queue is described by its PPD file directly, so no driver daemon is needed.
    const std::string log = " >>" + dir + "/log/lpadmin.out 2>&1";
    // Placed after -p, -E enables the queue and makes it accept jobs; before it, the same option
    // would ask for encryption.
    if (Run("lpadmin -p FILEPDF -E -v file://" + dir + "/out.pdf -P '" + ppd.string() + "' -o PageSize=A4" + log) != 0)
        throw std::runtime_error("the PDF queue could not be added (Debian packages cups-client, cups-filters)");
    if (queue == Queue::Default && Run("lpadmin -d FILEPDF" + log) != 0)
        throw std::runtime_error("the PDF queue could not be made the default");
}

// Returns the titles of successfully completed jobs once none is active and at least atLeast have
// ended. Cancelled and aborted jobs count as ended but are left out, so the result can be shorter
// than atLeast. A failed query for ended jobs gives -1, which keeps the loop waiting even when
// atLeast is 0.
std::vector<std::string> PrintServer::WaitForJobs(std::size_t atLeast) const {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (;;) {
        cups_job_t *jobs = nullptr;
        // Active jobs are asked for first: a job finishing between the two queries then shows up
        // among the ended ones. The other way round it could be missed in both.
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(std::max(active, 0), jobs);
        const int ended = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
        std::vector<std::string> completed;
        for (int i = 0; i < ended; ++i)
            if (jobs[i].state == IPP_JSTATE_COMPLETED)
                completed.emplace_back(jobs[i].title ? jobs[i].title : "");
        cupsFreeJobs(std::max(ended, 0), jobs);
        if (active <= 0 && ended >= static_cast<int>(atLeast))
            return completed;
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the print spooler did not finish the jobs");
        std::this_thread::sleep_for(50ms);
    }
}

int PrintServer::PrintedSheets() const {
    // A line per job or page: "printer user job time page-or-total sheets ...".
    std::ifstream log(Folder() / "log" / "page_log");
    int sheets = 0;
    for (std::string line; std::getline(log, line);) {
        std::istringstream fields(line);
        std::string printer, user, job, time, page;
        int copies = 0;
        // The time is "[day/month/year:hh:mm:ss zone]": two words.
        std::string zone;
        // For "FILEPDF user 7 [day zone] total 3" page takes "total" and 3 is added; two per-page
        // lines ending in "1 1" and "2 1" add 2. A line with fewer words, or no number in seventh
        // place, adds nothing.
        if (fields >> printer >> user >> job >> time >> zone >> page >> copies)
            sheets += copies;
    }
    return sheets;
}

// Writes pdfinfo.txt beside the PDF, so that folder must be writable and gains a file. The count
// is read after the six characters of "Pages:", stoi skipping the padding spaces.
int PdfPageCount(const std::filesystem::path &pdf) {
    const std::filesystem::path info = pdf.parent_path() / "pdfinfo.txt";
    if (Run("pdfinfo '" + pdf.string() + "' >'" + info.string() + "'") != 0)
        throw std::runtime_error("pdfinfo could not read " + pdf.string() + " (Debian package poppler-utils)");
    std::ifstream lines(info);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Pages:", 0) == 0)
            return std::stoi(line.substr(6));
    throw std::runtime_error("pdfinfo named no page count");
}

unsigned long RgbPicture::At(int x, int y) const {
    // Rows are stored top to bottom, three bytes a pixel. In a picture 4 wide, x 1 and y 2 give (2
    // * 4 + 1) * 3 = 27, so bytes 27 to 29 become 0xRRGGBB.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (static_cast<unsigned long>(rgb[i]) << 16) | (static_cast<unsigned long>(rgb[i + 1]) << 8) | rgb[i + 2];
}

// Renders one page at 300 dots per inch, so the long side of A4, 297 mm, comes to about 3508
// pixels. With -singlefile the name carries no page number: each call overwrites rendered.ppm in
// the PDF's folder.
RgbPicture RenderPdf(const std::filesystem::path &pdf, int page) {
    const std::filesystem::path stem = pdf.parent_path() / "rendered";
    const std::string number = std::to_string(page);
    if (Run("pdftoppm -r 300 -f " + number + " -l " + number + " -singlefile '" + pdf.string() + "' '" +
            stem.string() + "'") != 0)
        throw std::runtime_error("pdftoppm could not render " + pdf.string() + " (Debian package poppler-utils)");
    std::ifstream file(stem.string() + ".ppm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    RgbPicture picture;
    file >> magic >> picture.width >> picture.height >> maximum;
    // Exactly one whitespace byte separates the header from the pixels, and >> leaves it unread.
    // Without this step each colour byte would be shifted by one.
    file.get();
    // A maximum of 255 means one byte per colour, as the size below assumes; the sizes must be
    // positive before they are cast to unsigned.
    if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0)
        throw std::runtime_error("pdftoppm wrote no 8-bit PPM picture");
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    file.read(reinterpret_cast<char *>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    if (!file)
        throw std::runtime_error("the rendered page is cut short");
    return picture;
}
