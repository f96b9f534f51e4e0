// The printer the layer offers when the spooler has no default printer (or there is no
// spooler at all), as Windows always has its PDF printer: GTK's file printer, writing a
// PDF file into the user's documents folder.
#pragma once

#include "comdlg/printer_settings.h"

#include <ctime>
#include <filesystem>

namespace platform::comdlg {

// The name GTK gives its file printer, in English (the dialog shows it translated).
inline constexpr char kFilePrinterName[] = "Print to File";

// The user's documents folder: XDG_DOCUMENTS_DIR (from the environment or the user's
// folder settings) when it is a folder, else the home folder.
std::filesystem::path DocumentsFolder();

// The file printer, printing into a PDF file in the documents folder named after the
// program and the time `now`; an existing file's name is never chosen.
PrinterSettings FilePrinter(std::time_t now);

} // namespace platform::comdlg
