// The print queues of the system's print spooler (CUPS): the default printer, the paper
// and margins of a queue, and handing a finished document to a queue.
#pragma once

#include "comdlg/printer_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::comdlg {

// A sheet in portrait with the margins the printer cannot print on, all in hundredths
// of a millimetre.
struct Sheet {
    std::string name; // the media's standard name, empty when the queue does not list it
    int width = 0;
    int length = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The default queue with its default paper, in portrait; nothing without a default printer.
std::optional<PrinterSettings> DefaultPrinter();

// Whether the spooler knows the queue.
bool QueueExists(const std::string &queue);

// The queue's sheet for the paper: found by the paper's name, else by its size, else (no
// paper given) the queue's default paper. A paper the queue does not list keeps its size
// with no margins. Nothing when the queue is unknown or no size can be found.
std::optional<Sheet> QueueSheet(const std::string &queue, const Paper &paper);

// Hands one PDF document to the queue as a job of that title; false when it was refused.
bool SubmitPdf(const std::string &queue, const std::string &title, std::string_view pdf,
               const std::vector<std::pair<std::string, std::string>> &options);

} // namespace platform::comdlg
