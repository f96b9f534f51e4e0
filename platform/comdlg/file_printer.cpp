/*
 * Builds the settings for printing to a PDF file instead of a queue. The path joins the documents
 * folder, looked up anew on each call, with the program's name and the local time. No file is
 * created here; the name is only checked against those already there.
 */
#include "comdlg/file_printer.h"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform::comdlg {
namespace {

bool IsFolder(const std::filesystem::path &path) {
    std::error_code error;
    // With the error code argument a failed lookup gives false instead of throwing.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

std::filesystem::path DocumentsFolder() {
    if (const char *documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && IsFolder(documents))
        return documents;
    // The user's folder settings may have changed since the program started.
    g_reload_user_special_dirs_cache();
    if (const gchar *documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); documents && IsFolder(documents))
        return documents;
    if (const char *home = std::getenv("HOME"); home && IsFolder(home))
        return home;
    // This last resort is returned without a folder check.
    return g_get_home_dir();
}

PrinterSettings FilePrinter(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    const std::filesystem::path folder = DocumentsFolder();
    const std::string stem = std::string(program_invocation_short_name) + " " + stamp;
    std::filesystem::path file = folder / (stem + ".pdf");
    std::error_code error;
    // The plain name counts as the first, so a taken "name.pdf" is followed by "name (2).pdf".
    for (int number = 2; std::filesystem::exists(file, error) || error; ++number)
        file = folder / (stem + " (" + std::to_string(number) + ").pdf");

    PrinterSettings settings;
    settings.device = kFilePrinterName;
    settings.outputFile = file.string();
    settings.isDefault = true;
    return settings;
}

} // namespace platform::comdlg
