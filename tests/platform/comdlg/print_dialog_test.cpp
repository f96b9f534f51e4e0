// The Print dialog on a private X server, answered from the keyboard: preset from the
// caller's settings blocks, handing back the user's choice and its device context.
#include "comdlg/printer_settings.h"
#include "print_desktop.h"
#include "print_request.h"
#include "print_server.h"
#include "win32.h"

#include <gtest/gtest.h>

namespace {

using platform::comdlg::PrinterSettings;
using platform::comdlg::ReadSettings;

// The request of the album's own print: one page, no selection, no print-to-file box.
PRINTDLGA DialogRequest(const std::filesystem::path &file) {
    return FileRequest(file, PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE);
}

TEST(PrintDialog, PrintsIntoTheFileChosenInTheDialogOnTheChosenSheet) {
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    const auto file = server.Folder() / "chosen.pdf";
    PRINTDLGA pd = DialogRequest(file);
    {
        DialogAnswer answer("Return");
        ASSERT_TRUE(PrintDlgA(&pd)) << CommDlgExtendedError();
        EXPECT_TRUE(answer.Seen());
    }
    const auto chosen = ReadSettings(pd.hDevMode, pd.hDevNames);
    FreeBlocks(pd);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->outputFile, file.string());
    EXPECT_EQ(chosen->orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(chosen->paper.name, "iso_a4_210x297mm");
    EXPECT_EQ(pd.nCopies, 1);

    // A file has no margins: the whole A4 sheet in landscape at 300 dpi.
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 3507);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), 2480);
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "to the chosen file";
    EXPECT_GT(StartDocA(pd.hDC, &info), 0);
    EXPECT_GT(StartPage(pd.hDC), 0);
    // One red pixel stretched over a square from (10, 10) to (110, 110).
    EXPECT_EQ(StretchRedPixel(pd.hDC, 10, 10, 100, 100), 1);
    EXPECT_GT(EndPage(pd.hDC), 0);
    EXPECT_GT(EndDoc(pd.hDC), 0);
    EXPECT_TRUE(DeleteDC(pd.hDC));

    const RgbPicture printed = RenderPdf(file);
    EXPECT_NEAR(printed.width, 3508, 1);
    EXPECT_NEAR(printed.height, 2480, 1);
    EXPECT_EQ(printed.At(60, 60), 0xFF0000u);
    EXPECT_EQ(printed.At(120, 60), 0xFFFFFFu);
    EXPECT_TRUE(server.WaitForJobs().empty()) << "nothing went to the queue";
}

TEST(PrintDialog, CancellingKeepsTheSettingsAndGivesNoDeviceContext) {
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    const auto file = server.Folder() / "chosen.pdf";
    PRINTDLGA pd = DialogRequest(file);
    const HGLOBAL devMode = pd.hDevMode, devNames = pd.hDevNames;
    {
        DialogAnswer answer("Escape");
        EXPECT_FALSE(PrintDlgA(&pd));
        EXPECT_TRUE(answer.Seen());
    }
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, nullptr);
    EXPECT_EQ(pd.hDevMode, devMode);
    EXPECT_EQ(pd.hDevNames, devNames);
    const auto kept = ReadSettings(pd.hDevMode, pd.hDevNames);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(kept->outputFile, file.string());
    FreeBlocks(pd);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(server.WaitForJobs().empty());
}

TEST(PrintDialog, LeavesTheCopiesToAPrintQueueWhereAllowedAndOtherwiseToTheApplication) {
    struct Case {
        bool toFile;
        DWORD flags;
        WORD nCopies; // the sheets the application prints
        int dmCopies; // the copies the printer makes
    };
    const Case cases[] = {
        {false, PD_USEDEVMODECOPIESANDCOLLATE, 1, 3},
        {false, 0, 3, 1},
        {true, 0, 3, 1},
        // A file printer makes no copies: the dialog offers none when the application
        // leaves them to the printer.
        {true, PD_USEDEVMODECOPIESANDCOLLATE, 1, 1},
    };
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    for (const Case &c : cases) {
        PRINTDLGA pd = DialogRequest(server.Folder() / "chosen.pdf");
        if (!c.toFile) {
            PrinterSettings queue;
            queue.device = "FILEPDF";
            FreeBlocks(pd);
            pd.hDevMode = platform::comdlg::MakeDevModeBlock(queue);
            pd.hDevNames = platform::comdlg::MakeDevNamesBlock(queue);
        }
        pd.Flags |= c.flags;
        {
            DialogAnswer answer("alt+s ctrl+a 3 Return");
            ASSERT_TRUE(PrintDlgA(&pd)) << CommDlgExtendedError();
        }
        const auto chosen = ReadSettings(pd.hDevMode, pd.hDevNames);
        FreeBlocks(pd);
        DeleteDC(pd.hDC);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->outputFile.empty(), !c.toFile);
        EXPECT_EQ(pd.nCopies, c.nCopies) << "to a file " << c.toFile << ", flags " << c.flags;
        EXPECT_EQ(chosen->copies, c.dmCopies) << "to a file " << c.toFile << ", flags " << c.flags;
    }
}

} // namespace
