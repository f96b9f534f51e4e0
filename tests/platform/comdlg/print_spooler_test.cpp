// Printing through a real print spooler: the default printer's settings, a printer device
// context, a stretched picture on its page and the document the spooler prints from it.
#include "comdlg/printer_dc.h"
#include "comdlg/print_queues.h"
#include "comdlg/printer_settings.h"
#include "print_server.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using platform::comdlg::CreatePrinterDC;
using platform::comdlg::ReadSettings;

// The test queue's A4 sheet (210 x 297 mm with margins of 6.35 mm left and right and
// 12.7 mm top and bottom) at 300 dpi, turned to landscape.
constexpr int kLandscapeWidth = 3208;
// After the turn the 6.35 mm side margins lie above and below, so about 210 - 12.7 = 197.3 mm
// remain, while the width is 297 - 25.4 = 271.6 mm, or 3208 dots.
constexpr int kLandscapeHeight = 2329;
// At 300 dpi the 12.7 mm margin is half an inch, 150 dots, and the 6.35 mm one a quarter, 75 dots.
constexpr int kLandscapeLeftMargin = 150;
constexpr int kLandscapeTopMargin = 75;

constexpr unsigned long kWhite = 0xFFFFFF;
// A 2 x 2 picture: red, green on top; blue, yellow below.
constexpr unsigned long kTopLeft = 0xFF0000, kTopRight = 0x00FF00, kBottomLeft = 0x0000FF, kBottomRight = 0xFFFF00;

// PD_RETURNDEFAULT has PrintDlgA fill in the default printer's blocks without showing a dialog.
// Both handles must be null on entry, which the zeroed structure sees to.
PRINTDLGA DefaultRequest(DWORD flags) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | flags;
    pd.nCopies = 1;
    return pd;
}

// Leaves hDC alone, so a device context the request returned stays usable and the caller still has
// to delete it. Nulling the handles makes a second call harmless.
void FreeBlocks(PRINTDLGA &pd) {
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    pd.hDevMode = pd.hDevNames = nullptr;
}

void TurnToLandscape(HGLOBAL devMode) {
    auto *mode = static_cast<DEVMODEA *>(GlobalLock(devMode));
    ASSERT_NE(mode, nullptr);
    // dmFields tells which members of the block count, so the orientation is set together with its
    // bit.
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(devMode);
}

// Stretches the 2 x 2 picture over the rectangle.
void DrawQuadrants(HDC dc, const RECT &place) {
    // At 24 bits per pixel there is no colour table, so the header alone is enough and is passed
    // as a BITMAPINFO below.
    struct {
        BITMAPINFOHEADER header;
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 2;
    info.header.biHeight = 2; // bottom-up
    info.header.biPlanes = 1;
    info.header.biBitCount = 24;
    info.header.biCompression = BI_RGB;
    // Splits the colour lowest byte first, the order a DIB stores: red 0xFF0000 becomes {0, 0,
    // 255}.
    const auto bgr = [](unsigned long rgb) {
        return std::array<BYTE, 3>{BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16)};
    };
    // Two pixels take 6 bytes and each row is padded to 8, so the second row starts at offset 8
    // and the two rows fill 16 bytes.
    std::array<BYTE, 16> pixels{};
    const auto put = [&](int offset, unsigned long rgb) { std::memcpy(&pixels[offset], bgr(rgb).data(), 3); };
    // With a positive height the first row in memory is the bottom one, hence blue and yellow come
    // before red and green.
    put(0, kBottomLeft);
    put(3, kBottomRight);
    put(8, kTopLeft);
    put(11, kTopRight);
    // The rectangle's right and bottom are passed as width and height, so callers must fill them
    // that way and not with edges. The result counts source rows, which is 2 however large the
    // target is.
    ASSERT_EQ(StretchDIBits(dc, place.left, place.top, place.right, place.bottom, 0, 0, 2, 2, pixels.data(),
                            reinterpret_cast<const BITMAPINFO *>(&info), DIB_RGB_COLORS, SRCCOPY),
              2);
}

// The printed sheet as the printer holds it turned back to landscape: the spooler prints
// a landscape page on a portrait sheet, turned a quarter counter-clockwise.
struct LandscapeSheet {
    // Held by reference, so the picture must outlive this view of it.
    const RgbPicture &portrait;
    int Width() const { return portrait.height; }
    int Height() const { return portrait.width; }
    // Going right on the landscape sheet goes up the portrait one, and going down goes right. On a
    // portrait picture 3508 high, landscape (0, 0) reads (0, 3507), the bottom left corner.
    unsigned long At(int x, int y) const { return portrait.At(y, portrait.height - 1 - x); }
};

RECT InkBounds(const LandscapeSheet &sheet) {
    // Starts inside out, so the first inked pixel sets all four sides. A blank sheet keeps these
    // values, with left greater than right.
    RECT bounds{sheet.Width(), sheet.Height(), 0, 0};
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x)
            if (sheet.At(x, y) != kWhite) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                // Right and bottom lie one past the last inked pixel, so that right - left is the
                // width.
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds;
}

int JobCount(const PrintServer &server) { return static_cast<int>(server.WaitForJobs().size()); }

// Takes the default settings, turns them to landscape, prints the picture through a device context
// made from them, then compares the spooler's PDF with the placement worked out here.
TEST(PrintSpooler, PrintsThePictureCentredAtThreeQuartersOfTheWidthOfALandscapeSheet) {
    PrintServer server(PrintServer::Queue::Default);
    PRINTDLGA pd = DefaultRequest(0);
    ASSERT_TRUE(PrintDlgA(&pd)) << CommDlgExtendedError();
    // No PD_RETURNDC was asked for, so just the blocks come back.
    EXPECT_EQ(pd.hDC, nullptr);
    // The turn has to come before ReadSettings, and that before FreeBlocks: the device context is
    // made from the settings read here, not from the blocks.
    TurnToLandscape(pd.hDevMode);
    const auto settings = ReadSettings(pd.hDevMode, pd.hDevNames);
    FreeBlocks(pd);
    ASSERT_TRUE(settings);

    HDC dc = CreatePrinterDC(*settings);
    ASSERT_NE(dc, nullptr);
    const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    EXPECT_EQ(width, kLandscapeWidth);
    EXPECT_EQ(height, kLandscapeHeight);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), kLandscapeLeftMargin);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), kLandscapeTopMargin);

    // The album's placement of its 848 x 592 print image on this sheet.
    const int placedWidth = width * 3 / 4, placedHeight = 592 * placedWidth / 848;
    // The last two values are sizes, as DrawQuadrants expects. On 3208 x 2329 dots the picture is
    // 3208 * 3 / 4 = 2406 wide and 592 * 2406 / 848 = 1679 high, placed at (401, 325).
    const RECT place{(width - placedWidth) / 2, (height - placedHeight) / 2, placedWidth, placedHeight};
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Vellumora: Printing";
    EXPECT_GT(StartDocA(dc, &info), 0);
    EXPECT_GT(StartPage(dc), 0);
    DrawQuadrants(dc, place);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    // Asserted, because without a job there is no printed file for the checks below to render.
    ASSERT_EQ(JobCount(server), 1);

    const RgbPicture printed = RenderPdf(server.PrintedFile());
    EXPECT_NEAR(printed.width, 2480, 1) << "A4 at 300 dpi";
    EXPECT_NEAR(printed.height, 3508, 1);
    const LandscapeSheet sheet{printed};
    const RECT ink = InkBounds(sheet);
    // Drawing counts from the corner of the printable area, the rendered sheet from the paper's
    // edge. The margins make up the difference: 150 + 401 = 551 and 75 + 325 = 400.
    const int left = kLandscapeLeftMargin + place.left, top = kLandscapeTopMargin + place.top;
    // The spooler turns the page onto the sheet with a sub-pixel offset, which blends
    // the picture's edges into their neighbours.
    EXPECT_NEAR(ink.left, left, 2);
    EXPECT_NEAR(ink.top, top, 2);
    EXPECT_NEAR(ink.right - ink.left, placedWidth, 2);
    EXPECT_NEAR(ink.bottom - ink.top, placedHeight, 2);

    // More than the 2 pixels of tolerance above, so that each probe lands beyond the blended edge
    // and can be compared exactly.
    const int inset = 4;
    // The last pixels inside the picture: 551 + 2406 - 1 = 2956 and 400 + 1679 - 1 = 2078.
    const int right = left + placedWidth - 1, bottom = top + placedHeight - 1;
    const int middleX = left + placedWidth / 2, middleY = top + placedHeight / 2;
    // The four corners show that the picture is neither mirrored nor turned, the two points beside
    // the centre that the colours meet there, and the last four that the paper around it stays
    // white.
    const struct {
        int x, y;
        unsigned long colour;
    } probes[] = {
        {left + inset, top + inset, kTopLeft},          {right - inset, top + inset, kTopRight},
        {left + inset, bottom - inset, kBottomLeft},    {right - inset, bottom - inset, kBottomRight},
        {middleX - inset, middleY - inset, kTopLeft},   {middleX + inset, middleY + inset, kBottomRight},
        {left - inset, middleY, kWhite},                {right + inset, middleY, kWhite},
        {middleX, top - inset, kWhite},                 {middleX, bottom + inset, kWhite},
    };
    for (const auto &probe : probes)
        EXPECT_EQ(sheet.At(probe.x, probe.y), probe.colour) << "at " << probe.x << ", " << probe.y;
}

// Checks the raw blocks rather than ReadSettings' view of them, then the device context, then two
// requests that must be refused.
TEST(PrintSpooler, ReturnsTheDefaultPrintersSettingsAndAPortraitDeviceContext) {
    PrintServer server(PrintServer::Queue::Default);
    PRINTDLGA pd = DefaultRequest(PD_RETURNDC);
    ASSERT_TRUE(PrintDlgA(&pd)) << CommDlgExtendedError();

    const auto *names = static_cast<const DEVNAMES *>(GlobalLock(pd.hDevNames));
    ASSERT_NE(names, nullptr);
    // The offsets in DEVNAMES count characters from the start of the block, which for the ANSI
    // call are bytes.
    const char *text = reinterpret_cast<const char *>(names);
    EXPECT_STREQ(text + names->wDriverOffset, "winspool");
    EXPECT_STREQ(text + names->wDeviceOffset, "FILEPDF");
    EXPECT_EQ(names->wDefault, DN_DEFAULTPRN);
    GlobalUnlock(pd.hDevNames);
    const auto *mode = static_cast<const DEVMODEA *>(GlobalLock(pd.hDevMode));
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(mode->dmDeviceName), "FILEPDF");
    EXPECT_EQ(mode->dmSize, sizeof(DEVMODEA));
    EXPECT_TRUE(mode->dmFields & DM_ORIENTATION);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
    // Paper sizes are in tenths of a millimetre: 2100 is 210 mm.
    EXPECT_EQ(mode->dmPaperWidth, 2100);
    EXPECT_EQ(mode->dmPaperLength, 2970);
    GlobalUnlock(pd.hDevMode);

    ASSERT_NE(pd.hDC, nullptr);
    // Portrait swaps the landscape values: 2329 dots across and 3208 down, with the offsets
    // exchanged likewise.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), kLandscapeHeight);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), kLandscapeWidth);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALOFFSETX), kLandscapeTopMargin);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALOFFSETY), kLandscapeLeftMargin);
    EXPECT_TRUE(DeleteDC(pd.hDC));

    // The request wants no blocks of its own.
    PRINTDLGA again = DefaultRequest(0);
    // Borrowed from the first request, so it is freed once, through pd, after the refusal.
    again.hDevMode = pd.hDevMode;
    EXPECT_FALSE(PrintDlgA(&again));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
    FreeBlocks(pd);

    PRINTDLGA sized = DefaultRequest(0);
    sized.lStructSize = 66;
    EXPECT_FALSE(PrintDlgA(&sized));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // The refused request was given no block, so there is nothing to free.
    EXPECT_EQ(sized.hDevMode, nullptr);
}

// Each case prints a different way of having no default printer, paired with a different state of
// the documents folder.
TEST(PrintSpooler, WithoutADefaultPrinterTheDefaultIsAFileInTheDocumentsFolder) {
    struct Case {
        PrintServer::Queue queue;
        const char *documents; // XDG_DOCUMENTS_DIR below the spooler's folder, if any
        bool documentsExist;
    };
    const Case cases[] = {
        {PrintServer::Queue::NoSpooler, nullptr, false},
        {PrintServer::Queue::None, "Dokumente", true},
        {PrintServer::Queue::NotDefault, "Missing", false},
    };
    for (const Case &c : cases) {
        PrintServer server(c.queue);
        // The environment belongs to the whole process, so a value from the case before, or from
        // the user's session, would otherwise carry over.
        unsetenv("XDG_DOCUMENTS_DIR");
        if (c.documents) {
            setenv("XDG_DOCUMENTS_DIR", (server.Folder() / c.documents).c_str(), 1);
            if (c.documentsExist)
                std::filesystem::create_directory(server.Folder() / c.documents);
        }
        // An unset variable and one naming a folder that does not exist both lead to the server's
        // own folder.
        const auto folder = c.documentsExist ? server.Folder() / c.documents : server.Folder();
        PRINTDLGA pd = DefaultRequest(PD_RETURNDC);
        ASSERT_TRUE(PrintDlgA(&pd)) << CommDlgExtendedError();
        const auto settings = ReadSettings(pd.hDevMode, pd.hDevNames);
        FreeBlocks(pd);
        ASSERT_TRUE(settings);
        const std::filesystem::path file = settings->outputFile;
        EXPECT_EQ(file.parent_path(), folder) << static_cast<int>(c.queue);
        EXPECT_EQ(file.extension(), ".pdf");
        // Finding the text at position 0, searching no further, is a test for a prefix; the 20
        // begins the year.
        EXPECT_EQ(file.filename().string().rfind("comdlg_tests 20", 0), 0u) << file << ": the program, the date";
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before a document";
        // A portrait A4 sheet without margins at 300 dpi.
        ASSERT_NE(pd.hDC, nullptr);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 2480);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), 3507);
        EXPECT_TRUE(DeleteDC(pd.hDC));

        // A file of that name is never replaced: the next default names another.
        std::ofstream(file) << "kept";
        // The temporary stream above closed at the end of its statement, so the file is already
        // there when this call picks a name.
        PRINTDLGA again = DefaultRequest(0);
        ASSERT_TRUE(PrintDlgA(&again));
        const auto next = ReadSettings(again.hDevMode, again.hDevNames);
        FreeBlocks(again);
        ASSERT_TRUE(next);
        EXPECT_NE(next->outputFile, file.string());
        EXPECT_EQ(std::filesystem::path(next->outputFile).parent_path(), folder);
        if (c.queue != PrintServer::Queue::NoSpooler) {
            EXPECT_EQ(JobCount(server), 0);
        }
    }
}

// Goes through the ways a document can end early and counts jobs once at the end, so that a single
// job from any of them fails the test.
TEST(PrintSpooler, DocumentsThatAreAbortedOrCutShortPrintNothing) {
    PrintServer server(PrintServer::Queue::Default);
    PRINTDLGA pd = DefaultRequest(PD_RETURNDC);
    ASSERT_TRUE(PrintDlgA(&pd)) << CommDlgExtendedError();
    const auto settings = ReadSettings(pd.hDevMode, pd.hDevNames);
    FreeBlocks(pd);
    ASSERT_TRUE(settings);
    HDC dc = pd.hDC;
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "aborted";

    // Out of order: no page before the document, no end without a start.
    EXPECT_LE(StartPage(dc), 0);
    // These refusals must leave the device context fit for use, since the same one starts a
    // document next.
    EXPECT_LE(EndPage(dc), 0);
    EXPECT_LE(EndDoc(dc), 0);
    // Dropped on purpose, and dropped by deleting the device context half-way.
    EXPECT_GT(StartDocA(dc, &info), 0);
    EXPECT_LE(StartDocA(dc, &info), 0) << "one document at a time";
    EXPECT_GT(StartPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    // AbortDoc has already closed the document, so there is none left to end; the next StartDocA
    // shows that a new one may follow.
    EXPECT_LE(EndDoc(dc), 0);
    EXPECT_GT(StartDocA(dc, &info), 0);
    EXPECT_GT(StartPage(dc), 0);
    // Deleted with a page still open and no EndDoc, which must drop the document instead of
    // printing it.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(StartDocA(dc, &info), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A device context that is not a printer's has no documents.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(StartDocA(memory, &info), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DeleteDC(memory);

    EXPECT_EQ(JobCount(server), 0);
    EXPECT_FALSE(std::filesystem::exists(server.PrintedFile()));
}

TEST(PrintSpooler, PrintsIntoTheDocumentsOutputFileInItsFormat) {
    PrintServer server(PrintServer::Queue::Default);
    PRINTDLGA pd = DefaultRequest(0);
    ASSERT_TRUE(PrintDlgA(&pd)) << CommDlgExtendedError();
    TurnToLandscape(pd.hDevMode);
    const auto settings = ReadSettings(pd.hDevMode, pd.hDevNames);
    FreeBlocks(pd);
    ASSERT_TRUE(settings);

    for (const char *name : {"page.pdf", "page.ps"}) {
        const std::string path = (server.Folder() / name).string();
        HDC dc = CreatePrinterDC(*settings);
        ASSERT_NE(dc, nullptr);
        DOCINFOA info{};
        info.cbSize = sizeof info;
        info.lpszDocName = "to a file";
        // Points into path, which lives until the end of this round and so past EndDoc.
        info.lpszOutput = path.c_str();
        EXPECT_GT(StartDocA(dc, &info), 0);
        EXPECT_GT(StartPage(dc), 0);
        // A 100 x 100 square at the printable corner; the last two values are again width and
        // height.
        DrawQuadrants(dc, RECT{0, 0, 100, 100});
        EXPECT_GT(EndPage(dc), 0);
        EXPECT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        // Read after EndDoc and DeleteDC, when the document has been finished.
        std::ifstream file(path, std::ios::binary);
        const std::string start(std::istreambuf_iterator<char>(file), {});
        EXPECT_EQ(start.substr(0, 4), std::string(name) == "page.ps" ? "%!PS" : "%PDF") << name;
    }
    EXPECT_EQ(JobCount(server), 0) << "nothing went to the queue";

    // The file keeps the landscape sheet as it is, with the picture at the printable corner.
    const RgbPicture printed = RenderPdf(server.Folder() / "page.pdf");
    // Landscape as it stands, so no LandscapeSheet is needed to read it, unlike the sheet from the
    // queue.
    EXPECT_NEAR(printed.width, 3508, 1);
    EXPECT_NEAR(printed.height, 2480, 1);
    // Each quadrant is 50 dots wide. From the corner (150, 75), +10 falls in the top left one and
    // +90 in the bottom right one, while 10 to the left is bare margin.
    EXPECT_EQ(printed.At(kLandscapeLeftMargin + 10, kLandscapeTopMargin + 10), kTopLeft);
    EXPECT_EQ(printed.At(kLandscapeLeftMargin + 90, kLandscapeTopMargin + 90), kBottomRight);
    EXPECT_EQ(printed.At(kLandscapeLeftMargin - 10, kLandscapeTopMargin + 10), kWhite);
}

} // namespace
