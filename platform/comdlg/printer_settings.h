// A printer choice as the layer keeps it, and its translation to and from the device-mode
// and device-names blocks that PrintDlgA hands to the application.
#pragma once

#include "api/types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::comdlg {

// Printers print at this resolution; it is also what the printer device context reports.
inline constexpr int kPrinterDpi = 300;

// A sheet of paper in portrait, sizes in hundredths of a millimetre.
struct Paper {
    std::string name; // the media's standard name ("iso_a4_210x297mm"); may be empty
    int width = 0;
    int length = 0;
};

struct PrinterSettings {
    std::string device;     // the print queue, or the name of the file printer
    std::string outputFile; // absolute path to print into instead of a queue; empty for a queue
    bool isDefault = false;
    int orientation = 1; // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    bool turned = false; // turned half round on the sheet: reverse landscape or reverse portrait
    Paper paper;         // empty sizes: the queue's default paper
    int copies = 1;
    // Queue options the user chose in the dialog, passed on with the job.
    std::vector<std::pair<std::string, std::string>> options;
};

// New movable blocks holding the settings; null when memory runs out.
HGLOBAL MakeDevModeBlock(const PrinterSettings &settings);
HGLOBAL MakeDevNamesBlock(const PrinterSettings &settings);

// Writes the settings into the caller's blocks: the device mode in place when its block
// is large enough, the names always into a new block (the old one is freed). Null blocks
// get new ones. False when memory runs out.
bool StoreSettings(const PrinterSettings &settings, HGLOBAL &devMode, HGLOBAL &devNames);

// The settings the blocks describe (either may be null); nothing when a block is malformed
// or names no printer.
std::optional<PrinterSettings> ReadSettings(HGLOBAL devMode, HGLOBAL devNames);

// The paper of a standard device-mode paper code, or nothing for codes it does not know.
std::optional<Paper> PaperOfCode(int code);

// Gives a paper of a standard size (within a millimetre) its standard name and exact size.
void NameStandardPaper(Paper &paper);

} // namespace platform::comdlg
