// The generated pictures, checked against what the program reads: every file the
// catalogue names loads with the album's own reader and holds its frames, sprites keep a
// clean key colour, and buttons and the page corners blend into the frame they sit on.
#include "content_files.h"

#include "imaging/mirrored_pictures.h"
#include "shell/button_rows.h"
#include "storage/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace content;

namespace {

constexpr int kBarHeight = 90;       // the top and bottom bars
constexpr int kBarWidth = 90;        // the left and right bars
constexpr int kPageBottom = 678;
constexpr int kRightBarX = 934;

// The picture exactly as large as the rectangle round its frames.
void ExpectFramesFill(const PictureDesc &desc)
{
    SCOPED_TRACE(desc.fileName);
    const auto picture = LoadDataPicture(desc.fileName);
    ASSERT_NE(picture, nullptr);
    int right = 0, bottom = 0;
    for (int i = 0; i < desc.frameCount; ++i) {
        const PictureFrame &f = desc.frames[i];
        right = std::max(right, f.x + f.width);
        bottom = std::max(bottom, f.y + f.height);
    }
    EXPECT_EQ(picture->GetWidth(), right);
    EXPECT_EQ(picture->GetHeight(), bottom);
}

// Every pixel of the frame, compared with another frame of the same picture.
bool FramesDiffer(const CBitmap24 &picture, const PictureFrame &a, const PictureFrame &b)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (Pixel(picture, a.x + x, a.y + y) != Pixel(picture, b.x + x, b.y + y))
                return true;
    return false;
}

void ExpectFramesAllDiffer(const PictureDesc &desc)
{
    SCOPED_TRACE(desc.fileName);
    const auto picture = LoadDataPicture(desc.fileName);
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < desc.frameCount; ++i)
        for (int j = i + 1; j < desc.frameCount; ++j)
            EXPECT_TRUE(FramesDiffer(*picture, desc.frames[i], desc.frames[j])) << "frames " << i << ", " << j;
}

// A sprite picture: a transparent border of pure key, an opaque middle, and not one
// pixel of near-magenta anywhere.
void ExpectCleanSprite(const CBitmap24 &picture, const std::string &name, int minOpaque)
{
    int opaque = 0, fringe = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const COLORREF c = Pixel(picture, x, y);
            opaque += c != kKey;
            fringe += NearKey(c);
        }
    EXPECT_EQ(fringe, 0) << name << " has pixels close to the key colour";
    EXPECT_GE(opaque, minOpaque) << name;
}

} // namespace

TEST(ContentPictures, StickersAreCleanCutOuts)
{
    for (int i = 0; i < kStickerCount; ++i) {
        const auto sticker = LoadDataPicture(StickerPictureName(i));
        ASSERT_NE(sticker, nullptr) << StickerPictureName(i);
        // About 96 to 128 pixels, long things less tall.
        EXPECT_GE(std::max(sticker->GetWidth(), sticker->GetHeight()), 96) << StickerPictureName(i);
        EXPECT_LE(std::max(sticker->GetWidth(), sticker->GetHeight()), 128) << StickerPictureName(i);
        EXPECT_GE(std::min(sticker->GetWidth(), sticker->GetHeight()), 40) << StickerPictureName(i);
        // Corners are outside every die-cut shape.
        const int w = sticker->GetWidth(), h = sticker->GetHeight();
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(Pixel(*sticker, x, y), kKey) << StickerPictureName(i);
        ExpectCleanSprite(*sticker, StickerPictureName(i), w * h / 4);
    }
}

TEST(ContentPictures, FlaggedStickersHaveTheirOwnMirroredPicture)
{
    for (int i = 0; i < kStickerCount; ++i) {
        if (!HasMirroredPicture(i))
            continue;
        SCOPED_TRACE(MirroredPictureName(i));
        const auto normal = LoadDataPicture(StickerPictureName(i));
        const auto mirrored = LoadDataPicture(MirroredPictureName(i));
        ASSERT_NE(mirrored, nullptr);
        ASSERT_EQ(mirrored->GetWidth(), normal->GetWidth());
        ASSERT_EQ(mirrored->GetHeight(), normal->GetHeight());
        ExpectCleanSprite(*mirrored, MirroredPictureName(i), normal->GetWidth() * normal->GetHeight() / 4);
        // The drawing turns round but the shadow stays at the lower right, so the
        // picture is neither the normal one nor the normal one mirrored whole.
        bool differs = false, differsFromMirror = false;
        for (int y = 0; y < normal->GetHeight(); ++y)
            for (int x = 0; x < normal->GetWidth(); ++x) {
                COLORREF m = 0;
                normal->GetMirroredPixel(x, y, m);
                differs |= Pixel(*mirrored, x, y) != Pixel(*normal, x, y);
                differsFromMirror |= Pixel(*mirrored, x, y) != m;
            }
        EXPECT_TRUE(differs);
        EXPECT_TRUE(differsFromMirror);
    }
}

TEST(ContentPictures, DataFolderHoldsExactlyTheCataloguedFiles)
{
    std::set<std::string> expected;
    const auto add = [&](const char *relativeName) { expected.insert(std::string(relativeName).substr(7)); };
    for (int i = 0; i < kStickerCount; ++i) {
        add(StickerPictureName(i));
        add(PalettePictureName(i));
        if (HasMirroredPicture(i))
            add(MirroredPictureName(i));
    }
    for (int i = 0; i < kPageCount; ++i)
        add(ScenePictureName(i));
    for (int i = 0; i < kCommandCount; ++i)
        add(CommandPictureName(i));
    for (int i = 0; i < kTabCount; ++i)
        add(TabPictureName(i));
    for (const char *name : {kStartButtonPictureName, kCornerPictureName, kHorizontalBarsPictureName,
                             kVerticalBarsPictureName, kTitlePictureName, kBackdropPictureName,
                             kPageNumberLabelPictureName})
        add(name);

    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(AlbumFolder() / "data6"))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

TEST(ContentPictures, EveryDataFileIsAPlain24BitBitmap)
{
    // What the sticker reader relies on: the pixels right after a 54-byte header.
    for (const auto &entry : std::filesystem::directory_iterator(AlbumFolder() / "data6")) {
        const auto bytes = ReadWhole(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(U32(bytes, 2), bytes.size());
        EXPECT_EQ(U32(bytes, 10), 54u);           // no colour table
        EXPECT_EQ(U32(bytes, 14), 40u);           // BITMAPINFOHEADER
        const auto width = static_cast<std::int32_t>(U32(bytes, 18));
        const auto height = static_cast<std::int32_t>(U32(bytes, 22));
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);                     // bottom-up
        EXPECT_EQ(U16(bytes, 26), 1);
        EXPECT_EQ(U16(bytes, 28), 24);
        EXPECT_EQ(U32(bytes, 30), 0u);            // uncompressed
        EXPECT_EQ(bytes.size(), 54u + static_cast<std::size_t>(CBitmap24::Stride(width)) * height);
    }
}

TEST(ContentPictures, ButtonFacesAndFurnitureHoldTheirFrames)
{
    for (int i = 0; i < kStickerCount; ++i)
        ExpectFramesFill(PalettePictureDesc(i));
    for (int i = 0; i < kCommandCount; ++i)
        ExpectFramesFill(CommandPictureDesc(i));
    for (int i = 0; i < kTabCount; ++i)
        ExpectFramesFill(TabPictureDesc(i));
    ExpectFramesFill(StartButtonPictureDesc());
    for (const PictureDesc *desc : {&g_titlePictureDesc, &g_backdropPictureDesc, &g_horizontalBarsDesc,
                                    &g_verticalBarsDesc, &g_pageNumberLabelDesc})
        ExpectFramesFill(*desc);
    for (int page = 0; page < kPageCount; ++page) {
        const auto scene = LoadDataPicture(ScenePictureName(page));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetWidth(), 844);
        EXPECT_EQ(scene->GetHeight(), 588);
    }
}

TEST(ContentPictures, EveryLookOfAButtonIsItsOwnPicture)
{
    // Normal, hover, pressed and chosen palette faces; normal and pressed buttons and
    // tabs; each page number its own label.
    for (int i = 0; i < kStickerCount; i += 9)
        ExpectFramesAllDiffer(PalettePictureDesc(i));
    for (int i = 0; i < kCommandCount; ++i)
        ExpectFramesAllDiffer(CommandPictureDesc(i));
    for (int i = 0; i < kTabCount; ++i)
        ExpectFramesAllDiffer(TabPictureDesc(i));
    ExpectFramesAllDiffer(StartButtonPictureDesc());
    ExpectFramesAllDiffer(g_pageNumberLabelDesc);
}

TEST(ContentPictures, PageCornersRoundThePageInTheRimColour)
{
    const auto corners = LoadDataPicture(kCornerPictureName);
    const auto bars = LoadDataPicture(kHorizontalBarsPictureName);
    const auto sides = LoadDataPicture(kVerticalBarsPictureName);
    ASSERT_NE(corners, nullptr);
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(sides, nullptr);
    ASSERT_EQ(corners->GetWidth(), 32);
    ASSERT_EQ(corners->GetHeight(), 8);
    ExpectCleanSprite(*corners, kCornerPictureName, 4);

    // The colour the frame shows right next to the page's edge, above and to the left.
    const COLORREF rim = Pixel(*bars, 90, kBarHeight - 1);
    EXPECT_EQ(Pixel(*sides, kBarWidth - 1, 0), rim);
    // Column c is the corner at top left, top right, bottom left, bottom right: its
    // outer corner pixel is covered with the rim colour, its inner one left to the page.
    const std::pair<int, int> outer[4] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const auto [x, y] = outer[c];
        EXPECT_EQ(Pixel(*corners, 8 * c + x, y), rim);
        EXPECT_EQ(Pixel(*corners, 8 * c + 7 - x, 7 - y), kKey);
        EXPECT_EQ(Pixel(*corners, 8 * c + (x ? 4 : 3), (y ? 4 : 3)), kKey);
    }
}

TEST(ContentPictures, ButtonsSitOnPlainWellsOfTheirOwnColour)
{
    // A button window covers its rectangle with its face, so the face's corner must be
    // the colour the frame has there.
    const auto bars = LoadDataPicture(kHorizontalBarsPictureName);
    const auto sides = LoadDataPicture(kVerticalBarsPictureName);
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(sides, nullptr);
    const auto frameAt = [&](int x, int y) {
        if (y < kBarHeight)
            return Pixel(*bars, x, y);
        if (y >= kPageBottom)
            return Pixel(*bars, x, y - kPageBottom + kBarHeight);
        return x < kBarWidth ? Pixel(*sides, x, y - kBarHeight) : Pixel(*sides, x - kRightBarX + kBarWidth, y - kBarHeight);
    };
    const auto expectBlends = [&](const ButtonRow &row, const char *face) {
        SCOPED_TRACE(face);
        const auto picture = LoadDataPicture(face);
        ASSERT_NE(picture, nullptr);
        for (int frameY : {0, picture->GetHeight() == 2 * row.height ? row.height : 0}) {
            EXPECT_EQ(Pixel(*picture, 0, frameY), frameAt(row.x, row.y));
            EXPECT_EQ(Pixel(*picture, row.width - 1, frameY + row.height - 1),
                      frameAt(row.x + row.width - 1, row.y + row.height - 1));
        }
    };
    for (int i = 0; i < kCommandButtons; ++i)
        expectBlends(g_commandButtonRows[i], CommandPictureName(i));
    for (int i = 0; i < kTabButtons; ++i)
        expectBlends(g_tabButtonRows[i], TabPictureName(i));
    for (int slot = 0; slot < kPaletteButtons; ++slot)
        for (int set = 0; set < kStickerSets; set += 7)
            expectBlends(g_paletteButtonRows[slot], PalettePictureName(set * kSlotsPerSet + slot));
    // The page label stands between the page buttons.
    const auto label = LoadDataPicture(kPageNumberLabelPictureName);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Pixel(*label, 0, 0), frameAt(414, 705));
}

TEST(ContentPictures, TitleBlendsIntoTheBackdropAndSeatsTheStartButton)
{
    constexpr int kTitleX = 282, kTitleY = 150;
    const auto backdrop = LoadDataPicture(kBackdropPictureName);
    const auto title = LoadDataPicture(kTitlePictureName);
    const auto start = LoadDataPicture(kStartButtonPictureName);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(start, nullptr);
    // The screen shows the backdrop's 8 x 8 corner repeated; the title's edge continues it.
    const auto tiled = [&](int x, int y) { return Pixel(*backdrop, x % 8, y % 8); };
    const int w = title->GetWidth(), h = title->GetHeight();
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(Pixel(*title, x, 0), tiled(kTitleX + x, kTitleY)) << x;
        EXPECT_EQ(Pixel(*title, x, h - 1), tiled(kTitleX + x, kTitleY + h - 1)) << x;
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(Pixel(*title, 0, y), tiled(kTitleX, kTitleY + y)) << y;
        EXPECT_EQ(Pixel(*title, w - 1, y), tiled(kTitleX + w - 1, kTitleY + y)) << y;
    }
    const ButtonRow &row = g_startButtonRows[0];
    for (int frameY : {0, row.height}) {
        EXPECT_EQ(Pixel(*start, 0, frameY), Pixel(*title, row.x - kTitleX, row.y - kTitleY));
        EXPECT_EQ(Pixel(*start, row.width - 1, frameY),
                  Pixel(*title, row.x - kTitleX + row.width - 1, row.y - kTitleY));
    }
}

TEST(ContentPictures, DialogsLeaveAPlainPlaceForTheirOkButton)
{
    const auto up = LoadResourcePicture("ok_up.bmp");
    const auto down = LoadResourcePicture("ok_down.bmp");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    for (const auto *button : {up.get(), down.get()}) {
        EXPECT_EQ(button->GetWidth(), 128);
        EXPECT_EQ(button->GetHeight(), 50);
    }
    for (const char *name : {"new_sticker.bmp", "move_sticker.bmp", "flip_sticker.bmp", "remove_sticker.bmp",
                             "no_more.bmp", "about.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadWhole(ResourceFolder() / name).size(), 54u + CBitmap24::Stride(360) * 360u);
        const auto dialog = LoadResourcePicture(name);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->GetWidth(), 360);
        ASSERT_EQ(dialog->GetHeight(), 360);
        const COLORREF place = Pixel(*dialog, 114, 296);
        int other = 0;
        for (int y = 296; y < 346; ++y)
            for (int x = 114; x < 242; ++x)
                other += Pixel(*dialog, x, y) != place;
        EXPECT_EQ(other, 0);
        EXPECT_EQ(Pixel(*up, 0, 0), place);
        EXPECT_EQ(Pixel(*down, 127, 49), place);
    }
}
