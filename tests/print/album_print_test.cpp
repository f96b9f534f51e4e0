// The real album prints its page: P on the album screen shows the Print dialog above the
// full-screen album, Return prints one landscape sheet on the default printer, Escape
// prints nothing, and afterwards the album has the keyboard again.
#include "print_desktop.h"
#include "print_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const std::filesystem::path kAlbum = VELLUMORA_ALBUM_DIR;

// The album started in a fresh home folder beside the built data, with its own runtime
// folder (so no earlier copy counts as running) and silent audio.
class RunningAlbum {
public:
    explicit RunningAlbum(const std::filesystem::path &root) : m_home(root / "home")
    {
        std::filesystem::create_directories(m_home);
        std::filesystem::create_directory(root / "runtime");
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        std::filesystem::create_directory_symlink(kAlbum / "data6", m_home / "data6");
        std::filesystem::create_symlink(kAlbum / "Vellumo6.mid", m_home / "Vellumo6.mid");
        const std::string runtime = (root / "runtime").string();
        m_pid = fork();
        if (m_pid == 0) {
            if (chdir(m_home.c_str()) != 0)
                _exit(126);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("SDL_VIDEODRIVER");
            const std::string program = (kAlbum / "vellumora").string();
            execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
    }
    ~RunningAlbum()
    {
        if (m_pid > 0 && !Ended(0s)) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    RunningAlbum(const RunningAlbum &) = delete;
    RunningAlbum &operator=(const RunningAlbum &) = delete;

    // Whether the album has ended within the time.
    bool Ended(std::chrono::milliseconds patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        do {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

private:
    std::filesystem::path m_home;
    pid_t m_pid = -1;
};

// Presses the album's print key until the dialog of that title shows (the album may still
// be starting).
bool OpenPrintDialog(const std::string &title = "Print")
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (PrintDialogShows(title))
            return true;
        Run("xdotool key p >/dev/null 2>&1");
        for (int i = 0; i < 10 && !PrintDialogShows(title); ++i)
            std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Opens the album's print dialog with its key and answers it with `keys`.
testing::AssertionResult PrintWithKeys(const std::string &keys, const std::string &title = "Print")
{
    if (!OpenPrintDialog(title))
        return testing::AssertionFailure() << "no dialog \"" << title << "\" came up";
    const std::atomic<bool> never{false};
    if (!AnswerPrintDialog(keys, never, title))
        return testing::AssertionFailure() << "the dialog was not answered with " << keys;
    return testing::AssertionSuccess();
}

unsigned long Landscape(const RgbPicture &sheet, int x, int y) { return sheet.At(y, sheet.height - 1 - x); }

// Waits for the album's start screen and opens the album screen with Return.
void ShowAlbumScreen()
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (::Run("xdotool search --name '^Vellumora 6$' >/dev/null 2>&1") != 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(1s);
    ::Run("xdotool key Return");
}

// The left and right edge of the printed page on the sheet's middle line, in landscape.
std::pair<int, int> PageEdges(const RgbPicture &sheet)
{
    int left = -1, right = -1;
    const int middle = 75 + 2329 / 2;
    for (int x = 0; x < sheet.height; ++x)
        if (Landscape(sheet, x, middle) != 0xFFFFFF) {
            left = left < 0 ? x : left;
            right = x + 1;
        }
    return {left, right};
}

TEST(AlbumPrinting, PrintsThePageOnceAndCancelsCleanlyKeepingTheKeyboard)
{
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    RunningAlbum album(server.Folder());
    ShowAlbumScreen();

    ASSERT_TRUE(PrintWithKeys("Return"));
    ASSERT_EQ(server.WaitForJobs(1), std::vector<std::string>{"Vellumora: Printing"});

    ASSERT_TRUE(PrintWithKeys("Escape")) << "the album answers its keys after printing";
    EXPECT_EQ(server.WaitForJobs().size(), 1u) << "a cancelled dialog prints nothing";

    // The page sits at three quarters of the landscape sheet's printable width, centred.
    const auto [left, right] = PageEdges(RenderPdf(server.PrintedFile()));
    EXPECT_NEAR(left, 150 + 401, 2);
    EXPECT_NEAR(right - left, 2406, 2);

    ::Run("xdotool key q");
    EXPECT_TRUE(album.Ended(15s)) << "Q quits: the keyboard came back to the album";
}

TEST(AlbumPrinting, PrintsTheCopiesChosenInTheDialogAsIdenticalSheets)
{
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    RunningAlbum album(server.Folder());
    ShowAlbumScreen();

    // Alt+S reaches the dialog's copies field.
    ASSERT_TRUE(PrintWithKeys("alt+s ctrl+a 3 Return"));
    ASSERT_EQ(server.WaitForJobs(1), std::vector<std::string>{"Vellumora: Printing"});

    EXPECT_EQ(server.PrintedSheets(), 3);
    ASSERT_EQ(PdfPageCount(server.PrintedFile()), 3);
    const RgbPicture first = RenderPdf(server.PrintedFile(), 1);
    const auto [left, right] = PageEdges(first);
    EXPECT_NEAR(right - left, 2406, 2);
    for (int page = 2; page <= 3; ++page)
        EXPECT_EQ(RenderPdf(server.PrintedFile(), page).rgb, first.rgb) << "sheet " << page;
}

TEST(AlbumPrinting, WithoutASpoolerPrintsOnePdfPageIntoTheDocumentsFolder)
{
    PrintServer server(PrintServer::Queue::NoSpooler);
    StartXServer();
    // The user's folder settings name the documents folder.
    const auto documents = server.Folder() / "Dokumente";
    std::filesystem::create_directories(server.Folder() / ".config");
    std::filesystem::create_directory(documents);
    std::ofstream(server.Folder() / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    RunningAlbum album(server.Folder());
    ShowAlbumScreen();

    ASSERT_TRUE(PrintWithKeys("Return"));

    // The album writes the file once the dialog has gone; it is whole when it ends a PDF.
    const auto whole = [](const std::filesystem::path &file) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes.find("%%EOF", bytes.size() > 16 ? bytes.size() - 16 : 0) != std::string::npos;
    };
    std::vector<std::filesystem::path> printed;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while ((printed.empty() || !whole(printed[0])) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        printed.clear();
        for (const auto &entry : std::filesystem::directory_iterator(documents))
            printed.push_back(entry.path());
    }
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].extension(), ".pdf");
    EXPECT_EQ(printed[0].filename().string().rfind("vellumora 20", 0), 0u) << printed[0];
    ASSERT_EQ(PdfPageCount(printed[0]), 1);
    // A landscape A4 sheet without margins: 3507 printable pixels, the page 2630 wide.
    const RgbPicture sheet = RenderPdf(printed[0]);
    ASSERT_NEAR(sheet.width, 3508, 1);
    int left = -1, right = -1;
    for (int x = 0; x < sheet.width; ++x)
        if (sheet.At(x, sheet.height / 2) != 0xFFFFFF) {
            left = left < 0 ? x : left;
            right = x + 1;
        }
    EXPECT_NEAR(left, 438, 2);
    EXPECT_NEAR(right - left, 2630, 2);
}

TEST(AlbumPrinting, ShowsTheDialogInTheFamilysLanguage)
{
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    ChooseGermanLocale(server.Folder());
    RunningAlbum album(server.Folder());
    ShowAlbumScreen();

    ASSERT_TRUE(PrintWithKeys("Return", "Drucken"));
    EXPECT_EQ(server.WaitForJobs(1), std::vector<std::string>{"Vellumora: Printing"});
}

} // namespace
