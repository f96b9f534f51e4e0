/*
 * Asks CUPS about queues and sends finished PDF jobs to them. Each public call looks its
 * destination up afresh, and those that need media or a job also copy the destination's capability
 * info, so nothing is cached between calls. Smart pointers release both on every return path.
 * Sizes stay in CUPS's own unit, hundredths of a millimetre, which Paper and Sheet share, so no
 * conversion happens.
 */
#include "comdlg/print_queues.h"

#include <cups/cups.h>

#include <memory>

namespace platform::comdlg {
namespace {

struct DestFree {
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
    void operator()(cups_dinfo_t *info) const { cupsFreeDestInfo(info); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// The queue of that name, or the default queue for an empty name.
Dest FindDest(const std::string &queue) {
    // A null name makes CUPS pick the default queue, so callers that need a particular queue must
    // reject an empty name themselves.
    return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr));
}

// Takes the first value of the queue's default media attribute and looks that name up to get its
// dimensions and margins; a failure at either step gives nothing.
std::optional<cups_size_t> DefaultMedia(cups_dest_t *dest, cups_dinfo_t *info) {
    ipp_attribute_t *media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA);
    const char *name = media ? ippGetString(media, 0, nullptr) : nullptr;
    cups_size_t size;
    if (!name || !cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return std::nullopt;
    return size;
}

Sheet SheetOf(const cups_size_t &size) {
    // Sheet is filled by position as left, top, right, bottom, so this order must follow its
    // declaration.
    return Sheet{size.media, size.width, size.length, size.left, size.top, size.right, size.bottom};
}

} // namespace

std::optional<PrinterSettings> DefaultPrinter() {
    Dest dest = FindDest("");
    if (!dest)
        return std::nullopt;
    PrinterSettings settings;
    settings.device = dest->name;
    settings.isDefault = true;
    DestInfo info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    // Without capability info the printer is still returned, its paper left empty to mean the
    // queue's default.
    if (info) {
        if (const auto media = DefaultMedia(dest.get(), info.get()))
            settings.paper = Paper{media->media, media->width, media->length};
    }
    return settings;
}

bool QueueExists(const std::string &queue) { return !queue.empty() && FindDest(queue) != nullptr; }

std::optional<Sheet> QueueSheet(const std::string &queue, const Paper &paper) {
    Dest dest = FindDest(queue);
    if (queue.empty() || !dest)
        return std::nullopt;
    DestInfo info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    cups_size_t size;
    if (info) {
        if (!paper.name.empty() && cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest.get(), info.get(), paper.name.c_str(),
                                                          CUPS_MEDIA_FLAGS_DEFAULT, &size))
            return SheetOf(size);
        if (paper.width > 0 && paper.length > 0 &&
            cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest.get(), info.get(), paper.width, paper.length,
                                   CUPS_MEDIA_FLAGS_DEFAULT, &size))
            return SheetOf(size);
        // A paper with a size that matched nothing skips the default, so it is not silently
        // swapped for another sheet.
        if (paper.width <= 0 || paper.length <= 0) {
            if (const auto media = DefaultMedia(dest.get(), info.get()))
                return SheetOf(*media);
        }
    }
    // Also reached when the capability info is unavailable: 10000 x 15000 then gives a 100 x 150
    // mm sheet with zero margins.
    if (paper.width > 0 && paper.length > 0)
        return Sheet{"", paper.width, paper.length, 0, 0, 0, 0};
    return std::nullopt;
}

bool SubmitPdf(const std::string &queue, const std::string &title, std::string_view pdf,
               const std::vector<std::pair<std::string, std::string>> &options) {
    Dest dest = FindDest(queue);
    if (queue.empty() || !dest)
        return false;
    // The default connection reaches the scheduler that holds the queue.
    http_t *http = CUPS_HTTP_DEFAULT;
    DestInfo info(cupsCopyDestInfo(http, dest.get()));
    if (!info)
        return false;

    cups_option_t *jobOptions = nullptr;
    int optionCount = 0;
    // cupsAddOption may reallocate the array and returns the new count, so both are carried
    // through the loop.
    for (const auto &[name, value] : options)
        optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &jobOptions);
    int jobId = 0;
    const bool created = cupsCreateDestJob(http, dest.get(), info.get(), &jobId, title.c_str(), optionCount,
                                           jobOptions) == IPP_STATUS_OK;
    // Freed before the result is tested, so success and failure both release the options.
    cupsFreeOptions(optionCount, jobOptions);
    if (!created)
        return false;

    if (cupsStartDestDocument(http, dest.get(), info.get(), jobId, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                              1) != HTTP_STATUS_CONTINUE) {
        // The job already exists by now, so each later failure cancels it rather than leaving it
        // in the queue without a complete document.
        cupsCancelDestJob(http, dest.get(), jobId);
        return false;
    }
    const bool written = cupsWriteRequestData(http, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    // The document is finished even after a failed write, to read the spooler's answer.
    const bool finished = cupsFinishDestDocument(http, dest.get(), info.get()) == IPP_STATUS_OK;
    if (written && finished)
        return true;
    cupsCancelDestJob(http, dest.get(), jobId);
    return false;
}

} // namespace platform::comdlg
