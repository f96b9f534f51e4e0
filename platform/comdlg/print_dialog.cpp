#include "comdlg/print_dialog.h"

#include "api/comdlg.h"
#include "api/kernel.h"
#include "api/user.h"
#include "comdlg/file_printer.h"
#include "sdl/screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>

namespace platform::comdlg {
namespace {

template <typename T> struct GObjectUnref {
    void operator()(T *object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

// The message catalogue of GTK's own texts.
constexpr char kGtkTexts[] = "gtk30";

bool StartGtk() {
    static const bool started = [] {
        // The dialog is placed relative to the album's X11 window. It speaks the user's
        // language, while numbers, character classes and the rest of the program's locale
        // stay as they were.
        gdk_set_allowed_backends("x11");
        gtk_disable_setlocale();
        setlocale(LC_MESSAGES, "");
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return started;
}

// Keeps the dialog above the album: GTK cannot parent a dialog on a window it did not
// make, so the foreign X11 window is set as the transient parent at the GDK level. The
// parent is held until the dialog is gone.
GObjectPtr<GdkWindow> MakeTransientForScreen(GtkWidget *dialog, SDL_Window *screen) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    GdkDisplay *display = gtk_widget_get_display(dialog);
    if (!screen || !SDL_GetWindowWMInfo(screen, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    GObjectPtr<GdkWindow> parent(gdk_x11_window_foreign_new_for_display(display, info.info.x11.window));
    if (parent)
        gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent.get());
    return parent;
}

// Without a window manager nobody gives the new dialog the keyboard; take it once shown.
gboolean TakeFocus(GtkWidget *dialog, GdkEvent *, gpointer) {
    gdk_window_focus(gtk_widget_get_window(dialog), GDK_CURRENT_TIME);
    return FALSE;
}

void Respond(GtkDialog *, gint response, gpointer result) { *static_cast<gint *>(result) = response; }

GtkPageOrientation GtkOrientation(const PrinterSettings &settings) {
    const bool landscape = settings.orientation == DMORIENT_LANDSCAPE;
    if (settings.turned)
        return landscape ? GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE : GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT;
    return landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT;
}

// Offers the choices the flags allow. A file printer makes copies only when the
// application prints them. The layer reports no current page or selection, so those stay
// off; the page range is made insensitive for PD_NOPAGENUMS. GTK has no call for the page
// range, so its widgets are found by their names in the dialog.
void OfferChoices(GtkPrintUnixDialog *dialog, DWORD flags) {
    auto capabilities = GTK_PRINT_CAPABILITY_GENERATE_PDF | GTK_PRINT_CAPABILITY_GENERATE_PS;
    if (!(flags & PD_USEDEVMODECOPIESANDCOLLATE))
        capabilities |= GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE;
    gtk_print_unix_dialog_set_manual_capabilities(dialog, static_cast<GtkPrintCapabilities>(capabilities));
    gtk_print_unix_dialog_set_current_page(dialog, -1);
    gtk_print_unix_dialog_set_support_selection(dialog, FALSE);
    if (flags & PD_NOPAGENUMS) {
        for (const char *name : {"page_range_radio", "page_range_entry"})
            if (GObject *widget = gtk_widget_get_template_child(GTK_WIDGET(dialog), GTK_TYPE_PRINT_UNIX_DIALOG, name))
                gtk_widget_set_sensitive(GTK_WIDGET(widget), FALSE);
    }
}

void Preset(GtkPrintUnixDialog *dialog, const PrinterSettings &initial) {
    GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
    // A file is printed by GTK's file printer, whose name is in the user's language.
    if (!initial.outputFile.empty())
        gtk_print_settings_set_printer(settings.get(), g_dgettext(kGtkTexts, kFilePrinterName));
    else if (!initial.device.empty())
        gtk_print_settings_set_printer(settings.get(), initial.device.c_str());
    gtk_print_settings_set_orientation(settings.get(), GtkOrientation(initial));
    gtk_print_settings_set_n_copies(settings.get(), initial.copies);
    if (!initial.outputFile.empty()) {
        if (gchar *uri = g_filename_to_uri(initial.outputFile.c_str(), nullptr, nullptr)) {
            gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
            g_free(uri);
        }
    }
    gtk_print_unix_dialog_set_settings(dialog, settings.get());

    GObjectPtr<GtkPageSetup> setup(gtk_page_setup_new());
    gtk_page_setup_set_orientation(setup.get(), GtkOrientation(initial));
    if (!initial.paper.name.empty()) {
        // GTK understands the standard self-describing media names.
        GtkPaperSize *paper = gtk_paper_size_new(initial.paper.name.c_str());
        gtk_page_setup_set_paper_size(setup.get(), paper);
        gtk_paper_size_free(paper);
    }
    gtk_print_unix_dialog_set_page_setup(dialog, setup.get());
    gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
}

int HundredthsOfMillimetre(double millimetres) { return static_cast<int>(std::lround(millimetres * 100)); }

void ForwardQueueOption(const gchar *key, const gchar *value, gpointer options) {
    // The GTK settings name the printer's own options with this prefix.
    static constexpr char kPrefix[] = "cups-";
    if (std::strncmp(key, kPrefix, sizeof kPrefix - 1) == 0 && value)
        static_cast<PrinterSettings *>(options)->options.emplace_back(key + sizeof kPrefix - 1, value);
}

bool ReadChoice(GtkPrintUnixDialog *dialog, PrinterSettings &chosen) {
    GtkPrinter *printer = gtk_print_unix_dialog_get_selected_printer(dialog);
    GObjectPtr<GtkPrintSettings> settings(gtk_print_unix_dialog_get_settings(dialog));
    GtkPageSetup *setup = gtk_print_unix_dialog_get_page_setup(dialog);
    if (!printer || !settings || !setup)
        return false;
    chosen = PrinterSettings{};
    chosen.device = gtk_printer_get_name(printer);
    chosen.isDefault = gtk_printer_is_default(printer) != FALSE;
    if (gtk_printer_is_virtual(printer)) {
        // The file printer: the dialog chose the file.
        const gchar *uri = gtk_print_settings_get(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI);
        gchar *path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
        if (!path)
            return false;
        chosen.outputFile = path;
        g_free(path);
    } else {
        gtk_print_settings_foreach(settings.get(), ForwardQueueOption, &chosen);
    }
    const GtkPageOrientation orientation = gtk_page_setup_get_orientation(setup);
    chosen.orientation = orientation == GTK_PAGE_ORIENTATION_LANDSCAPE ||
                                 orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE
                             ? DMORIENT_LANDSCAPE
                             : DMORIENT_PORTRAIT;
    chosen.turned = orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE ||
                    orientation == GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT;
    GtkPaperSize *paper = gtk_page_setup_get_paper_size(setup);
    chosen.paper.width = HundredthsOfMillimetre(gtk_paper_size_get_width(paper, GTK_UNIT_MM));
    chosen.paper.length = HundredthsOfMillimetre(gtk_paper_size_get_height(paper, GTK_UNIT_MM));
    NameStandardPaper(chosen.paper);
    chosen.copies = std::max(1, gtk_print_settings_get_n_copies(settings.get()));
    return true;
}

// Runs GTK and the layer side by side until the dialog answers. A quit request ends the
// dialog as a cancel and is handed back to the application's own loop.
gint RunDialog(GtkWidget *dialog) {
    gint response = GTK_RESPONSE_NONE;
    g_signal_connect(dialog, "response", G_CALLBACK(Respond), &response);
    bool quit = false;
    WPARAM quitCode = 0;
    while (response == GTK_RESPONSE_NONE && !quit) {
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        MSG message;
        while (!quit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = message.wParam;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (response == GTK_RESPONSE_NONE && !quit)
            Sleep(10);
    }
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
    return quit ? GTK_RESPONSE_CANCEL : response;
}

} // namespace

DialogOutcome ShowPrintDialog(HWND owner, DWORD flags, const PrinterSettings &initial, PrinterSettings &chosen) {
    if (!StartGtk())
        return DialogOutcome::Unavailable;
    sdl::Screen &screen = sdl::Screen::Instance();

    GtkWidget *dialog = gtk_print_unix_dialog_new(nullptr, nullptr);
    Preset(GTK_PRINT_UNIX_DIALOG(dialog), initial);
    OfferChoices(GTK_PRINT_UNIX_DIALOG(dialog), flags);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    g_signal_connect(dialog, "map-event", G_CALLBACK(TakeFocus), nullptr);
    // Closing the window (Escape, the close button) answers like Cancel and leaves the
    // dialog to be destroyed here, once.
    g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
    gtk_widget_realize(dialog);
    const GObjectPtr<GdkWindow> parent = MakeTransientForScreen(dialog, screen.NativeWindow());

    const bool ownerWasEnabled = owner && EnableWindow(owner, FALSE) == FALSE;
    gtk_widget_show(dialog);
    const gint response = RunDialog(dialog);
    const bool read = response == GTK_RESPONSE_OK && ReadChoice(GTK_PRINT_UNIX_DIALOG(dialog), chosen);
    gtk_widget_destroy(dialog);
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);

    // Give the album the keyboard back from the closed dialog.
    if (screen.IsOpen())
        screen.Raise();
    if (response != GTK_RESPONSE_OK)
        return DialogOutcome::Cancelled;
    return read ? DialogOutcome::Chosen : DialogOutcome::Cancelled;
}

} // namespace platform::comdlg
