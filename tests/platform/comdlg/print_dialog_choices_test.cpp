// What the Print dialog offers and how its choices come back: the ranges the flags
// exclude, the reverse orientations and the user's language, seen from inside the dialog.
#include "comdlg/printer_settings.h"
#include "dialog_hook.h"
#include "print_desktop.h"
#include "print_request.h"
#include "print_server.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Finds a widget inside the dialog by its name in GTK's own template, so it depends on GTK keeping
// these names.
GtkWidget *Part(GtkPrintUnixDialog *dialog, const char *name) {
    return GTK_WIDGET(gtk_widget_get_template_child(GTK_WIDGET(dialog), GTK_TYPE_PRINT_UNIX_DIALOG, name));
}

TEST(PrintDialog, OffersNoPageRangeOrSelectionTheFlagsExclude) {
    struct Case {
        DWORD flags;
        bool pageRange;
    };
    const Case cases[] = {
        {PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE, false},
        {PD_RETURNDC | PD_NOSELECTION, true},
    };
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    for (const Case &c : cases) {
        PRINTDLGA pd = FileRequest(server.Folder() / "chosen.pdf", c.flags);
        // Each value starts as the opposite of what is expected, so the checks cannot pass unless
        // the hook has really read the dialog.
        bool pageRange = !c.pageRange, selection = true, currentPage = true;
        // The hook must exist before PrintDlgA is called, because that call returns only after the
        // dialog is answered, and the answer comes from this action.
        DialogHook hook([&](GtkPrintUnixDialog *dialog) {
            pageRange = gtk_widget_is_sensitive(Part(dialog, "page_range_radio"));
            selection = gtk_widget_get_visible(Part(dialog, "selection_radio")) &&
                        gtk_widget_is_sensitive(Part(dialog, "selection_radio"));
            currentPage = gtk_widget_is_sensitive(Part(dialog, "current_page_radio"));
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        });
        EXPECT_FALSE(PrintDlgA(&pd));
        // The request's blocks are released before the ASSERT, which leaves the test at once when
        // it fails.
        FreeBlocks(pd);
        ASSERT_TRUE(hook.Ran());
        EXPECT_EQ(pageRange, c.pageRange) << "flags " << c.flags;
        EXPECT_FALSE(selection) << "flags " << c.flags;
        EXPECT_FALSE(currentPage) << "flags " << c.flags;
    }
}

// Prints a red square near the top-left corner of the page into the file, with the
// orientation chosen in the dialog; the printed sheet.
RgbPicture PrintTurnedTo(const std::filesystem::path &file, GtkPageOrientation orientation) {
    PRINTDLGA pd = FileRequest(file, PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION);
    DialogHook hook([&](GtkPrintUnixDialog *dialog) {
        // The dialog owns the setup it returns, so a copy is changed instead. The dialog takes its
        // own reference to the copy, and the one held here is dropped.
        GtkPageSetup *setup = gtk_page_setup_copy(gtk_print_unix_dialog_get_page_setup(dialog));
        gtk_page_setup_set_orientation(setup, orientation);
        gtk_print_unix_dialog_set_page_setup(dialog, setup);
        g_object_unref(setup);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    });
    const BOOL chosen = PrintDlgA(&pd);
    FreeBlocks(pd);
    if (!chosen || !pd.hDC)
        throw std::runtime_error("the dialog gave no device context");
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "turned";
    // The chain stops at the first call that fails. The red pixel is stretched to 300 x 150 at
    // (100, 200), so it covers columns 100 to 399 and rows 200 to 349.
    const bool printed = StartDocA(pd.hDC, &info) > 0 && StartPage(pd.hDC) > 0 &&
                         StretchRedPixel(pd.hDC, 100, 200, 300, 150) &&
                         EndPage(pd.hDC) > 0 && EndDoc(pd.hDC) > 0;
    // The device context is deleted before the check below can throw, so it is released on failure
    // too, and the file is rendered only afterwards.
    DeleteDC(pd.hDC);
    if (!printed)
        throw std::runtime_error("the page was not printed");
    return RenderPdf(file);
}

RECT RedBounds(const RgbPicture &sheet) {
    // Starts inside out, so the first red pixel sets all four sides; a sheet without red keeps
    // left at the width and right at 0. Right and bottom are exclusive, hence the + 1. Only pure
    // red counts, so blended edge pixels are left out.
    RECT bounds{sheet.width, sheet.height, 0, 0};
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            if (sheet.At(x, y) == 0xFF0000u) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds;
}

TEST(PrintDialog, PrintsAReverseOrientationAsThePageTurnedHalfRound) {
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    const struct {
        GtkPageOrientation plain, reverse;
    } pairs[] = {
        {GTK_PAGE_ORIENTATION_LANDSCAPE, GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE},
        {GTK_PAGE_ORIENTATION_PORTRAIT, GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT},
    };
    for (const auto &pair : pairs) {
        // Fresh files: GTK asks before it lets a file be replaced.
        const std::string plainName = "plain-" + std::to_string(pair.plain) + ".pdf";
        // The two prints differ only in orientation and file name, so the plain sheet serves as
        // the reference for the turned one.
        const RgbPicture plain = PrintTurnedTo(server.Folder() / plainName, pair.plain);
        const RgbPicture reverse = PrintTurnedTo(server.Folder() / ("reverse-" + plainName), pair.reverse);
        ASSERT_EQ(reverse.width, plain.width);
        ASSERT_EQ(reverse.height, plain.height);
        // Edges are rendered to within a pixel, and the sheet is a fraction of a pixel
        // wider than the page's whole pixels.
        const RECT drawn = RedBounds(plain), turned = RedBounds(reverse);
        EXPECT_NEAR(drawn.left, 100, 1);
        EXPECT_NEAR(drawn.top, 200, 1);
        // A half turn maps x to width - x and swaps the sides: a square from 100 to 400 runs from
        // width - 400 to width - 100. Vertically, 200 to 350 becomes height - 350 to height - 200.
        EXPECT_NEAR(turned.left, plain.width - drawn.right, 1) << "orientation " << pair.reverse;
        EXPECT_NEAR(turned.right, plain.width - drawn.left, 1) << "orientation " << pair.reverse;
        EXPECT_NEAR(turned.top, plain.height - drawn.bottom, 1) << "orientation " << pair.reverse;
        EXPECT_NEAR(turned.bottom, plain.height - drawn.top, 1) << "orientation " << pair.reverse;
    }
}

TEST(PrintDialog, SpeaksTheUsersLanguageWhileNumbersStayAsTheyWere) {
    PrintServer server(PrintServer::Queue::Default);
    StartXServer();
    // The locale has to be chosen before the dialog is built, since its texts are looked up then.
    ChooseGermanLocale(server.Folder());
    PRINTDLGA pd = FileRequest(server.Folder() / "chosen.pdf", PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION);
    std::string title, printer;
    DialogHook hook([&](GtkPrintUnixDialog *dialog) {
        // The strings belong to GTK and may go with the dialog, so they are copied into
        // std::string while it is still open.
        title = gtk_window_get_title(GTK_WINDOW(dialog));
        printer = gtk_printer_get_name(gtk_print_unix_dialog_get_selected_printer(dialog));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    });
    EXPECT_FALSE(PrintDlgA(&pd));
    FreeBlocks(pd);
    EXPECT_EQ(title, "Drucken");
    EXPECT_EQ(printer, "In Datei drucken") << "the file printer is found by its German name";
    char number[16];
    // With a German LC_NUMERIC this would print "1,5", so the point shows that the dialog's
    // language did not leak into number formatting.
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    EXPECT_STREQ(number, "1.5");
    // Passing null to setlocale queries the current locale without changing it.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

} // namespace
