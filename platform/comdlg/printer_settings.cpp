/*
 * Translates PrinterSettings into the DEVMODEA and DEVNAMES memory blocks an application holds,
 * and back. The two blocks complement each other: the names block carries the full device name,
 * the port and the default flag, while the device mode carries orientation, copies and paper.
 * StoreSettings refreshes a caller's pair through FillDevMode and MakeDevNamesBlock, and
 * ReadSettings checks sizes and offsets before it reads. The chosen queue options and the half
 * turn have no place in either block, so settings read back start without them. A small table of
 * standard papers ties paper codes, media names and exact sizes together.
 */
#include "comdlg/printer_settings.h"

#include "api/comdlg.h"
#include "api/kernel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform::comdlg {
namespace {

// Applications read these structures by their binary layout, so a packing or type change has to
// stop the build.
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA keeps its documented size");
static_assert(sizeof(DEVNAMES) == 8, "DEVNAMES keeps its documented size");
// The size is checked where pointers have 8 bytes; elsewhere the first half makes the assertion
// true.
static_assert(sizeof(void *) != 8 || sizeof(PRINTDLGA) == 120, "PRINTDLGA keeps its documented 64-bit size");

// The driver name Windows gives every spooled printer.
constexpr char kDriverName[] = "winspool";
// The port of a printer that is a print queue (as opposed to a file).
constexpr char kQueuePort[] = "CUPS:";

// Sizes are portrait, in hundredths of a millimetre. FillDevMode compares the name exactly with
// the paper's, so the spelling matters.
struct KnownPaper {
    int code;
    const char *name;
    int width;
    int length;
};
constexpr std::array<KnownPaper, 5> kKnownPapers{{
    {DMPAPER_LETTER, "na_letter_8.5x11in", 21590, 27940},
    {DMPAPER_LEGAL, "na_legal_8.5x14in", 21590, 35560},
    {DMPAPER_A3, "iso_a3_297x420mm", 29700, 42000},
    {DMPAPER_A4, "iso_a4_210x297mm", 21000, 29700},
    {DMPAPER_A5, "iso_a5_148x210mm", 14800, 21000},
}};

// A locked global block, unlocked when it goes.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : m_block(block), m_data(block ? GlobalLock(block) : nullptr) {}
    ~LockedBlock() {
        if (m_data)
            GlobalUnlock(m_block);
    }
    // A copy would unlock the same block a second time.
    LockedBlock(const LockedBlock &) = delete;
    LockedBlock &operator=(const LockedBlock &) = delete;

    BYTE *Data() const { return static_cast<BYTE *>(m_data); }
    // A block that is null or could not be locked has size 0, so it fails any minimum size check.
    SIZE_T Size() const { return m_data ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    void *m_data;
};

void CopyName(BYTE *target, std::size_t capacity, const std::string &name) {
    // Cuts the name to leave room for the terminator; capacity must be at least 1, or the
    // subtraction wraps around.
    const std::size_t count = std::min(name.size(), capacity - 1);
    std::memcpy(target, name.data(), count);
    target[count] = 0;
}

std::string NameOf(const BYTE *field, std::size_t capacity) {
    const auto *text = reinterpret_cast<const char *>(field);
    // The search for the terminator stops at capacity, so a field filled to its last byte is still
    // read within bounds.
    return std::string(text, strnlen(text, capacity));
}

// Rounds to the nearest tenth, halves upwards: 21594 gives 2159 and 21595 gives 2160.
SHORT TenthsOfMillimetre(int hundredths) { return static_cast<SHORT>((hundredths + 5) / 10); }

void FillDevMode(DEVMODEA &mode, const PrinterSettings &settings) {
    mode = DEVMODEA{};
    CopyName(mode.dmDeviceName, CCHDEVICENAME, settings.device);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmSize = sizeof(DEVMODEA);
    // dmFields tells the reader which members count. The paper flags are added below once there is
    // a size, so a paper without one is read back as the queue's default.
    mode.dmFields = DM_ORIENTATION | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
    mode.dmOrientation = static_cast<SHORT>(settings.orientation);
    mode.dmCopies = static_cast<SHORT>(settings.copies);
    mode.dmPrintQuality = kPrinterDpi;
    mode.dmYResolution = kPrinterDpi;
    if (settings.paper.width > 0 && settings.paper.length > 0) {
        mode.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
        // Stands for a paper of its own size until the table below finds a standard name and puts
        // its code here.
        mode.dmPaperSize = DMPAPER_USER;
        mode.dmPaperWidth = TenthsOfMillimetre(settings.paper.width);
        mode.dmPaperLength = TenthsOfMillimetre(settings.paper.length);
        // A standard paper keeps its standard size, whatever rounding the printer's own has.
        for (const KnownPaper &known : kKnownPapers)
            if (settings.paper.name == known.name) {
                mode.dmPaperSize = static_cast<SHORT>(known.code);
                mode.dmPaperWidth = TenthsOfMillimetre(known.width);
                mode.dmPaperLength = TenthsOfMillimetre(known.length);
            }
    }
    if (!settings.paper.name.empty()) {
        mode.dmFields |= DM_FORMNAME;
        CopyName(mode.dmFormName, CCHFORMNAME, settings.paper.name);
    }
}

// Movable memory has to be locked before use; zeroing it leaves unused bytes defined.
HGLOBAL NewBlock(std::size_t size) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size); }

} // namespace

std::optional<Paper> PaperOfCode(int code) {
    for (const KnownPaper &known : kKnownPapers)
        if (known.code == code)
            return Paper{known.name, known.width, known.length};
    return std::nullopt;
}

void NameStandardPaper(Paper &paper) {
    // The tolerance of 100 is one millimetre: 21050 x 29650 becomes A4 with 21000 x 29700. The
    // table's sizes lie further apart than that, so no second entry matches, and a paper that fits
    // none stays as it was.
    for (const KnownPaper &known : kKnownPapers)
        if (std::abs(paper.width - known.width) <= 100 && std::abs(paper.length - known.length) <= 100)
            paper = Paper{known.name, known.width, known.length};
}

HGLOBAL MakeDevModeBlock(const PrinterSettings &settings) {
    HGLOBAL block = NewBlock(sizeof(DEVMODEA));
    LockedBlock locked(block);
    // Covers both a failed allocation and a failed lock; in the second case the block exists and
    // must be freed here.
    if (!locked.Data()) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    FillDevMode(*reinterpret_cast<DEVMODEA *>(locked.Data()), settings);
    // The block is unlocked as the function returns, and the caller then owns the handle.
    return block;
}

HGLOBAL MakeDevNamesBlock(const PrinterSettings &settings) {
    const std::string port = settings.outputFile.empty() ? kQueuePort : settings.outputFile;
    // The strings follow the header, each with its terminator. For a queue called "Office" the
    // driver starts at 8, the device at 8 + 9 = 17 and the port at 17 + 7 = 24; with "CUPS:" the
    // block takes 30 bytes.
    const std::size_t driverOffset = sizeof(DEVNAMES);
    const std::size_t deviceOffset = driverOffset + sizeof kDriverName;
    const std::size_t portOffset = deviceOffset + settings.device.size() + 1;
    const std::size_t size = portOffset + port.size() + 1;
    // The offsets are stored as 16-bit WORDs, so a larger block could not be described.
    if (size > 0xFFFF)
        return nullptr;
    HGLOBAL block = NewBlock(size);
    LockedBlock locked(block);
    if (!locked.Data()) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    BYTE *data = locked.Data();
    const DEVNAMES names{static_cast<WORD>(driverOffset), static_cast<WORD>(deviceOffset),
                         static_cast<WORD>(portOffset), static_cast<WORD>(settings.isDefault ? DN_DEFAULTPRN : 0)};
    std::memcpy(data, &names, sizeof names);
    std::memcpy(data + driverOffset, kDriverName, sizeof kDriverName);
    std::memcpy(data + deviceOffset, settings.device.c_str(), settings.device.size() + 1);
    std::memcpy(data + portOffset, port.c_str(), port.size() + 1);
    return block;
}

bool StoreSettings(const PrinterSettings &settings, HGLOBAL &devMode, HGLOBAL &devNames) {
    bool stored = false;
    if (devMode) {
        // Writing in place keeps the application's handle valid. The lock ends with this scope,
        // before the block might be freed further down.
        LockedBlock locked(devMode);
        if (locked.Data() && locked.Size() >= sizeof(DEVMODEA)) {
            FillDevMode(*reinterpret_cast<DEVMODEA *>(locked.Data()), settings);
            stored = true;
        }
    }
    if (!stored) {
        // The replacement is made before the old block is freed, so on failure the caller still
        // has its handle. The names block below is handled the same way.
        HGLOBAL fresh = MakeDevModeBlock(settings);
        if (!fresh)
            return false;
        if (devMode)
            GlobalFree(devMode);
        devMode = fresh;
    }
    HGLOBAL names = MakeDevNamesBlock(settings);
    if (!names)
        return false;
    if (devNames)
        GlobalFree(devNames);
    devNames = names;
    return true;
}

std::optional<PrinterSettings> ReadSettings(HGLOBAL devMode, HGLOBAL devNames) {
    PrinterSettings settings;
    if (devNames) {
        LockedBlock locked(devNames);
        if (!locked.Data() || locked.Size() < sizeof(DEVNAMES))
            return std::nullopt;
        DEVNAMES names;
        std::memcpy(&names, locked.Data(), sizeof names);
        // An offset must lie behind the header and inside the block; the text then ends at its
        // terminator or at the end of the block.
        const auto text = [&](WORD offset) -> std::optional<std::string> {
            if (offset < sizeof(DEVNAMES) || offset >= locked.Size())
                return std::nullopt;
            return NameOf(locked.Data() + offset, locked.Size() - offset);
        };
        const auto device = text(names.wDeviceOffset);
        const auto port = text(names.wOutputOffset);
        if (!device || !port)
            return std::nullopt;
        settings.device = *device;
        // A port that begins with a slash is a file path. Any other, such as the "CUPS:" that
        // MakeDevNamesBlock writes, means a queue.
        if (!port->empty() && port->front() == '/')
            settings.outputFile = *port;
        settings.isDefault = (names.wDefault & DN_DEFAULTPRN) != 0;
    }
    if (devMode) {
        LockedBlock locked(devMode);
        if (!locked.Data() || locked.Size() < sizeof(DEVMODEA))
            return std::nullopt;
        DEVMODEA mode;
        std::memcpy(&mode, locked.Data(), sizeof mode);
        // The device mode's name is the second choice, because its fixed field may hold a
        // shortened name.
        if (settings.device.empty())
            settings.device = NameOf(mode.dmDeviceName, CCHDEVICENAME);
        if ((mode.dmFields & DM_ORIENTATION) && mode.dmOrientation == DMORIENT_LANDSCAPE)
            settings.orientation = DMORIENT_LANDSCAPE;
        if ((mode.dmFields & DM_COPIES) && mode.dmCopies > 0)
            settings.copies = mode.dmCopies;
        // The paper code wins; a user-defined size keeps the form's name, if any.
        const auto known = (mode.dmFields & DM_PAPERSIZE) ? PaperOfCode(mode.dmPaperSize) : std::nullopt;
        if (known) {
            settings.paper = *known;
        } else if ((mode.dmFields & DM_PAPERWIDTH) && (mode.dmFields & DM_PAPERLENGTH) && mode.dmPaperWidth > 0 &&
                   mode.dmPaperLength > 0) {
            // Tenths of a millimetre back to hundredths: 2100 becomes 21000. A digit rounded off
            // when the block was written does not return.
            settings.paper.width = mode.dmPaperWidth * 10;
            settings.paper.length = mode.dmPaperLength * 10;
            if (mode.dmFields & DM_FORMNAME)
                settings.paper.name = NameOf(mode.dmFormName, CCHFORMNAME);
        }
    }
    // Reached when both blocks are null or neither holds a device name.
    if (settings.device.empty())
        return std::nullopt;
    return settings;
}

} // namespace platform::comdlg
