// The whole print job: the default printer, the desktop's print dialog answered from the
// keyboard on a private X server, and the sheet a private spooler prints.
#include "imaging/off_screen_buffer_view.h"
#include "print/printer.h"
#include "print_desktop.h"
#include "print_server.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kQuadrants[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFF00}}; // [row][column]

// A page view whose 844 x 588 page is four coloured quadrants.
class CQuadrantView : public COffScreenBufferView {
public:
    CQuadrantView() : COffScreenBufferView(0) {}

    bool MakePage()
    {
        CBitmap24 background(844, 588);
        return CreateOffScreen(nullptr, &background);
    }

    void Render(const RECT *) override
    {
        CBitmap24 *page = GetBuffer();
        for (int y = 0; y < page->GetHeight(); ++y)
            for (int x = 0; x < page->GetWidth(); ++x) {
                const unsigned long rgb = kQuadrants[y * 2 / page->GetHeight()][x * 2 / page->GetWidth()];
                BYTE *pixel = page->PixelAddress(x, y);
                pixel[0] = static_cast<BYTE>(rgb);
                pixel[1] = static_cast<BYTE>(rgb >> 8);
                pixel[2] = static_cast<BYTE>(rgb >> 16);
            }
    }
};

// The printed portrait sheet turned back to the landscape page it carries.
unsigned long Landscape(const RgbPicture &sheet, int x, int y) { return sheet.At(y, sheet.height - 1 - x); }

TEST(CPrinter, PrintsThePageCentredOnALandscapeSheetOfThePrinterChosenInTheDialog)
{
    TempFolder folder;
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    CQuadrantView view;
    ASSERT_TRUE(view.MakePage());
    ClearLog();
    {
        DialogAnswer answer("Return");
        CPrinter printer(nullptr, "Vellumora: Printing", view);
        EXPECT_TRUE(answer.Seen());
    }
    // A4 in landscape at 300 dpi: 3208 x 2329 printable pixels, so the 848 x 592 image
    // is placed at (401, 325) with 2406 x 1679.
    EXPECT_EQ(LoggedMessages(), (std::vector<std::string>{
                                    "CPrinter::CPrinter: Printer Dialog",
                                    "rcDIB.left 0 top 0 right 844 bottom 588",
                                    "rcDraw->left 401 top 325 right 2406 bottom 1679",
                                    "COffScreenBufferView::DrawToPrinter: Using StretchDIBits to draw",
                                }));
    ASSERT_EQ(server.WaitForJobs(), std::vector<std::string>{"Vellumora: Printing"});

    const RgbPicture sheet = RenderPdf(server.PrintedFile());
    ASSERT_NEAR(sheet.width, 2480, 1);
    // The printable area starts 150 pixels in and 75 down on the landscape sheet.
    const int left = 150 + 401, top = 75 + 325, width = 2406, height = 1679;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const int x = left + width * (1 + 2 * column) / 4, y = top + height * (1 + 2 * row) / 4;
            EXPECT_EQ(Landscape(sheet, x, y), kQuadrants[row][column]) << "quadrant " << row << ", " << column;
        }
    // The black frame round the page (2 of the image's 848 pixels wide, so about 5.7 on
    // the sheet), and white paper round it. The spooler turns the page onto the sheet
    // with a sub-pixel offset, so the probes keep 3 pixels from every edge.
    const int middleX = left + width / 4, middleY = top + height / 4;
    const int frame = 2 * width / 848;
    EXPECT_EQ(Landscape(sheet, left + 3, middleY), 0u);
    EXPECT_EQ(Landscape(sheet, middleX, top + 3), 0u);
    EXPECT_EQ(Landscape(sheet, left + frame + 3, middleY), kQuadrants[0][0]);
    EXPECT_EQ(Landscape(sheet, left - 3, middleY), kWhite);
    EXPECT_EQ(Landscape(sheet, middleX, top - 3), kWhite);
    EXPECT_EQ(Landscape(sheet, left + width + 3, middleY + height / 2), kWhite);
    EXPECT_EQ(Landscape(sheet, middleX, top + height + 3), kWhite);
}

TEST(CPrinter, CancellingTheDialogPrintsNothing)
{
    TempFolder folder;
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    CQuadrantView view;
    ASSERT_TRUE(view.MakePage());
    ClearLog();
    {
        DialogAnswer answer("Escape");
        CPrinter printer(nullptr, "Vellumora: Printing", view);
        EXPECT_TRUE(answer.Seen());
    }
    EXPECT_EQ(LoggedMessages(), (std::vector<std::string>{"CPrinter::CPrinter: Printer Dialog",
                                                          "CPrinter::CPrinter: Unable to get a printer DC"}));
    EXPECT_TRUE(server.WaitForJobs().empty());
    EXPECT_FALSE(std::filesystem::exists(server.PrintedFile()));
}

TEST(CPrinter, WithoutADefaultPrinterOrADisplayPrintsNothing)
{
    TempFolder folder;
    PrintServer server(PrintServer::Queue::NotDefault);
    CQuadrantView view;
    ASSERT_TRUE(view.MakePage());
    ClearLog();
    // The default is then the file printer, but without a display no dialog can ask.
    const char *display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    unsetenv("DISPLAY");
    {
        CPrinter printer(nullptr, "Vellumora: Printing", view);
    }
    if (display)
        setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_EQ(LoggedMessages(), (std::vector<std::string>{"CPrinter::CPrinter: Printer Dialog",
                                                          "CPrinter::CPrinter: Unable to get a printer DC"}));
    EXPECT_TRUE(server.WaitForJobs().empty());
    for (const auto &entry : std::filesystem::directory_iterator(server.Folder()))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
}

TEST(CPrinter, AViewWithoutAPageEndsTheJobWithoutPrintingASheet)
{
    TempFolder folder;
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    CQuadrantView view;
    ClearLog();
    {
        DialogAnswer answer("Return");
        CPrinter printer(nullptr, "Vellumora: Printing", view);
        EXPECT_TRUE(answer.Seen());
    }
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{"CPrinter::CPrinter: Printer Dialog"});
    EXPECT_TRUE(server.WaitForJobs().empty());
    EXPECT_FALSE(std::filesystem::exists(server.PrintedFile()));
}

} // namespace
