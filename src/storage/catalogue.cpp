/*
 * Turns sticker, tab, command and page indexes into file names and picture descriptions. The three
 * sticker tables are generated from a pattern on first use, while the short tables are
 * compile-time constants. Look-ups by index check the range and fall back to an empty name or a
 * description without frames; the whole-table functions hand out a bare pointer to the same
 * storage, with no length. Whatever is returned lives in static storage, so callers may keep it
 * and must not free it.
 */
#include "storage/catalogue.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// A table of names made once from a pattern, with the C strings the check walks.
template <int N>
class CNameTable {
public:
    template <class MakeName>
    explicit CNameTable(MakeName makeName)
    {
        // A name must be in its final place before its c_str() is taken; changing a string
        // afterwards could leave its pointer dangling.
        for (int i = 0; i < N; ++i) {
            m_names[i] = makeName(i);
            m_pointers[i] = m_names[i].c_str();
        }
    }
    const char *operator[](int index) const { return index >= 0 && index < N ? m_pointers[index] : ""; }
    const char *const *Pointers() const { return m_pointers.data(); }

private:
    // The pointers aim into the strings of this same object, so a copied table would still point
    // into its source. Keep the tables as statics built in place.
    std::array<std::string, N> m_names;
    std::array<const char *, N> m_pointers;
};

// \data6\<letter><set><slot number><suffix>.dat, set as 01..08 and slot number as slot + 1, 01..28.
std::string StickerFileName(char letter, int sticker, const char *suffix)
{
    // The longest name made here, such as \data6\s0828m.dat, is 17 characters plus the terminator.
    char name[32];
    // Sticker 30 gives 30 / 28 + 1 = 2 and 30 % 28 + 1 = 3, so letter 's' makes \data6\s0203.dat;
    // the last sticker, 223, makes \data6\s0828.dat.
    std::snprintf(name, sizeof name, "\\data6\\%c%02d%02d%s.dat", letter, sticker / kSlotsPerSet + 1,
                  sticker % kSlotsPerSet + 1, suffix);
    return name;
}

// Built on the first call and kept until the program ends. Being local to the function, the table
// is also ready for a caller that runs while other source files are still initialising their
// globals.
const CNameTable<kStickerCount> &Stickers()
{
    static const CNameTable<kStickerCount> table([](int i) { return StickerFileName('s', i, ""); });
    return table;
}

const CNameTable<kStickerCount> &Mirrored()
{
    static const CNameTable<kStickerCount> table([](int i) { return StickerFileName('s', i, "m"); });
    return table;
}

const CNameTable<kStickerCount> &Palette()
{
    static const CNameTable<kStickerCount> table([](int i) { return StickerFileName('b', i, ""); });
    return table;
}

constexpr std::array<const char *, kPageCount> kScenes = {"\\data6\\p0000.dat", "\\data6\\p0001.dat",
                                                          "\\data6\\p0002.dat"};
constexpr std::array<const char *, kPageCount> kSaveFiles = {"\\save6\\buy_me.sav", "\\save6\\page01.sav",
                                                             "\\save6\\page02.sav"};
// In the order of the control ids 1001..1008: quit, print, clear, flip, remove,
// information, previous page, next page.
constexpr std::array<const char *, kCommandCount> kCommands = {
    "\\data6\\b0015.dat", "\\data6\\b0014.dat", "\\data6\\b0001.dat", "\\data6\\b0003.dat",
    "\\data6\\b0016.dat", "\\data6\\b0012.dat", "\\data6\\b0018.dat", "\\data6\\b0002.dat"};
// Sets 1..8.
constexpr std::array<const char *, kTabCount> kTabs = {
    "\\data6\\b0004.dat", "\\data6\\b0005.dat", "\\data6\\b0006.dat", "\\data6\\b0007.dat",
    "\\data6\\b0008.dat", "\\data6\\b0009.dat", "\\data6\\b0010.dat", "\\data6\\b0011.dat"};

// N comes from the array, so the bound follows the table. When a count in catalogue.h is raised,
// the list here must grow with it: an entry without a name would be a null pointer, not the empty
// name.
template <std::size_t N>
const char *Lookup(const std::array<const char *, N> &table, int index)
{
    return index >= 0 && index < static_cast<int>(N) ? table[index] : "";
}

// A frame is left, top, width, height: the second face starts 50 down, directly under the first.
constexpr PictureFrame kQuitFrames[] = {{0, 0, 128, 50}, {0, 50, 128, 50}};
constexpr PictureFrame kCommandFrames[] = {{0, 0, 64, 60}, {0, 60, 64, 60}};
constexpr PictureFrame kTabFrames[] = {{0, 0, 60, 65}, {0, 65, 60, 65}};
constexpr PictureFrame kStartFrames[] = {{0, 0, 124, 50}, {0, 50, 124, 50}};
constexpr PictureFrame kPaletteFrames[] = {{0, 0, 60, 60}, {60, 0, 60, 60}, {120, 0, 60, 60}, {180, 0, 60, 60}};
constexpr PictureFrame kScreenPictureFrames[] = {{0, 0, 460, 468}};
constexpr PictureFrame kHorizontalBarFrames[] = {{0, 0, 1024, 90}, {0, 90, 1024, 90}};
constexpr PictureFrame kVerticalBarFrames[] = {{0, 0, 90, 588}, {90, 0, 90, 588}};

constexpr int kPageLabels = 26;
constexpr std::array<PictureFrame, kPageLabels> PageLabelFrames()
{
    std::array<PictureFrame, kPageLabels> frames{};
    // The labels are stacked 40 apart: frame 3 starts at 120 and the last, frame 25, at 1000.
    for (int n = 0; n < kPageLabels; ++n)
        frames[n] = {0, 40 * n, 196, 40};
    return frames;
}
constexpr auto kPageLabelFrames = PageLabelFrames();

// Kept at file scope because the look-ups return a reference to it. Its frame pointer is null, so
// the frame count must be checked before a frame is read.
constexpr PictureDesc kNoPicture = {0, nullptr, ""};

// Deduces the frame count from the array, so the two cannot disagree. The description refers to
// the array instead of owning the frames, so pass only arrays with static storage.
template <std::size_t N>
constexpr PictureDesc Desc(const PictureFrame (&frames)[N], const char *fileName)
{
    return {static_cast<std::int32_t>(N), frames, fileName};
}

} // namespace

const char *StickerPictureName(int sticker)
{
    return Stickers()[sticker];
}

const char *MirroredPictureName(int sticker)
{
    return Mirrored()[sticker];
}

const char *PalettePictureName(int sticker)
{
    return Palette()[sticker];
}

const char *TabPictureName(int tab)
{
    return Lookup(kTabs, tab);
}

const char *CommandPictureName(int command)
{
    return Lookup(kCommands, command);
}

const char *ScenePictureName(int page)
{
    return Lookup(kScenes, page);
}

const char *SaveFileName(int page)
{
    return Lookup(kSaveFiles, page);
}

// There is no end marker, so the caller must pair the table with kStickerCount.
const char *const *StickerPictureTable()
{
    return Stickers().Pointers();
}

const char *const *PalettePictureTable()
{
    return Palette().Pointers();
}

const char *const *ScenePictureTable()
{
    return kScenes.data();
}

const char *const *CommandPictureTable()
{
    return kCommands.data();
}

const char *const *TabPictureTable()
{
    return kTabs.data();
}

const PictureDesc &CommandPictureDesc(int command)
{
    static const auto descs = [] {
        std::array<PictureDesc, kCommandCount> made{};
        // Index 0, the quit button, has its own face size of 128 by 50; the other commands share
        // 64 by 60.
        for (int i = 0; i < kCommandCount; ++i)
            made[i] = i == 0 ? Desc(kQuitFrames, kCommands[i]) : Desc(kCommandFrames, kCommands[i]);
        return made;
    }();
    return command >= 0 && command < kCommandCount ? descs[command] : kNoPicture;
}

const PictureDesc &TabPictureDesc(int tab)
{
    static const auto descs = [] {
        std::array<PictureDesc, kTabCount> made{};
        for (int i = 0; i < kTabCount; ++i)
            made[i] = Desc(kTabFrames, kTabs[i]);
        return made;
    }();
    return tab >= 0 && tab < kTabCount ? descs[tab] : kNoPicture;
}

const PictureDesc &StartButtonPictureDesc()
{
    static constexpr PictureDesc desc = Desc(kStartFrames, kStartButtonPictureName);
    return desc;
}

const PictureDesc &PalettePictureDesc(int sticker)
{
    // Made once, on the first call; Palette() is built on the way if nothing has used it yet, and
    // the descriptions borrow its names.
    static const auto descs = [] {
        std::array<PictureDesc, kStickerCount> made{};
        for (int i = 0; i < kStickerCount; ++i)
            made[i] = Desc(kPaletteFrames, Palette()[i]);
        return made;
    }();
    return sticker >= 0 && sticker < kStickerCount ? descs[sticker] : kNoPicture;
}

// A const at file scope is private to its source file by default; the extern declarations in
// catalogue.h are what let other files link to these.
const PictureDesc g_titlePictureDesc = Desc(kScreenPictureFrames, kTitlePictureName);
const PictureDesc g_backdropPictureDesc = Desc(kScreenPictureFrames, kBackdropPictureName);
const PictureDesc g_horizontalBarsDesc = Desc(kHorizontalBarFrames, kHorizontalBarsPictureName);
const PictureDesc g_verticalBarsDesc = Desc(kVerticalBarFrames, kVerticalBarsPictureName);
const PictureDesc g_pageNumberLabelDesc = {kPageLabels, kPageLabelFrames.data(), kPageNumberLabelPictureName};
