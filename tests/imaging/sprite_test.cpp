// Sprites and grid sprites: where they stand, what they report, how they draw and hit
// through their key colour and their flipped look, and their page-file record.
#include "imaging/bitmap_files.h"
#include "imaging/grid_sprite.h"
#include "imaging/mirrored_pictures.h"
#include "storage/binary_in_stream.h"
#include "storage/binary_out_stream.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The key colour: pixels of this value are neither drawn nor hit.
constexpr COLORREF kMagenta = 0x00FF00FF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(90, 90, 90);

// Sticker 0 has no mirrored picture of its own; sticker 1 has one.
constexpr int kPlainSticker = 0;
constexpr int kMirroredSticker = 1;

// A failed ASSERT leaves only this helper; the calling test goes on.
template <class Sprite> void LoadPicture(Sprite &sprite, const TestPicture &picture)
{
    CMemoryFile file(Bitmap24File(picture));
    ASSERT_TRUE(sprite.Load(file));
}

COLORREF Pixel(const CBitmap24 &bitmap, int x, int y)
{
    COLORREF colour = 0;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(bitmap.GetPixel(x, y, colour)) << x << ", " << y;
    return colour;
}

struct Report {
    unsigned flags;
    RECT first;
    RECT second;
};

// RECT has no comparison of its own. The templates of gtest would not find this one, as it is
// outside RECT's namespace, so the tests compare inside EXPECT_TRUE.
bool operator==(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class CRecordingTarget : public CSpriteNotifyTarget {
public:
    void SpriteChanged(CSprite *, unsigned flags, const RECT *first, const RECT *second) override
    {
        // The rectangles are copied, so a report can be checked after the call has ended. A
        // missing first one becomes all zeros, a missing second one four times -1.
        reports.push_back({flags, first ? *first : RECT{}, second ? *second : RECT{-1, -1, -1, -1}});
    }
    std::vector<Report> reports;
};

// A picture opaque (red) in its left half only.
TestPicture LeftHalf(int width, int height)
{
    TestPicture picture(width, height, kMagenta);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            picture.At(x, y) = kRed;
    return picture;
}

TEST(Sprite, OccupiesItsPictureAtItsPositionAndHitsOnOpaquePixels)
{
    TempFolder folder;
    CSprite sprite(kPlainSticker, 100, 50);
    EXPECT_EQ(sprite.GetWidth(), 32) << "a placeholder picture until it is loaded";
    // Only two opposite corners are opaque, so a hit there proves that the whole 40 x 30 area is
    // mapped without a shift.
    TestPicture picture(40, 30, kMagenta);
    picture.At(0, 0) = kRed;
    picture.At(39, 29) = kBlue;
    LoadPicture(sprite, picture);
    EXPECT_TRUE(sprite.GetRect() == (RECT{100, 50, 140, 80}));
    EXPECT_EQ(sprite.GetDepth(), 10);
    EXPECT_EQ(sprite.GetKeyColour(), kMagenta);
    EXPECT_TRUE(sprite.HitTest(100, 50));
    // (139, 79) is picture pixel (39, 29), the last one; the right edge 140 and the bottom edge 80
    // are already outside.
    EXPECT_TRUE(sprite.HitTest(139, 79));
    EXPECT_FALSE(sprite.HitTest(101, 50)) << "a key pixel";
    EXPECT_FALSE(sprite.HitTest(140, 60));
    EXPECT_FALSE(sprite.HitTest(99, 50));
    EXPECT_FALSE(sprite.HitTest(120, 80));
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST(Sprite, AFlippedStickerWithoutItsOwnMirroredPictureIsReadMirrored)
{
    ASSERT_FALSE(HasMirroredPicture(kPlainSticker));
    ASSERT_TRUE(HasMirroredPicture(kMirroredSticker));
    CBitmap24 page;
    for (int index : {kPlainSticker, kMirroredSticker}) {
        SCOPED_TRACE(index);
        CSprite sprite(index, 10, 0);
        // Columns 0 and 1 are red and 2 and 3 are key. Standing at x = 10, the sprite shows column
        // 0 at 10 when read straight; read mirrored, 10 shows column 3 and 13 shows column 0.
        LoadPicture(sprite, LeftHalf(4, 2));
        sprite.SetFlip(1);
        // Only a sticker without its own mirrored picture is mirrored while drawing.
        const bool mirrored = index == kPlainSticker;
        EXPECT_EQ(sprite.HitTest(10, 0), !mirrored);
        EXPECT_EQ(sprite.HitTest(13, 1), mirrored);

        ASSERT_TRUE(page.Create(16, 2));
        // Sets every byte to 90, so a pixel the sprite leaves alone reads as kGrey.
        std::fill(page.GetPixels(), page.GetPixels() + page.GetImageSize(), BYTE(90));
        sprite.Draw(&page, nullptr);
        EXPECT_EQ(Pixel(page, 10, 0), mirrored ? kGrey : kRed);
        EXPECT_EQ(Pixel(page, 13, 1), mirrored ? kRed : kGrey);
        EXPECT_EQ(Pixel(page, 9, 0), kGrey);

        sprite.ToggleFlip();
        EXPECT_EQ(sprite.GetFlip(), 0);
        EXPECT_TRUE(sprite.HitTest(10, 0));
    }
}

TEST(Sprite, AnyFlippedValueFlipsBackToUnflipped)
{
    // A page file may hold any non-zero flip value for a flipped sticker; the flip the
    // child makes next must show the sticker the right way round again.
    for (int flip : {1, 2, -1, 7}) {
        SCOPED_TRACE(flip);
        CSprite sprite(kPlainSticker, 10, 0);
        LoadPicture(sprite, LeftHalf(4, 2));
        sprite.SetFlip(flip);
        ASSERT_FALSE(sprite.HitTest(10, 0));
        // Any non-zero value must go to 0. A toggle that computed 1 - flip would turn 2 into -1
        // and leave the sticker flipped; from 0 the result is exactly 1.
        sprite.ToggleFlip();
        EXPECT_EQ(sprite.GetFlip(), 0);
        EXPECT_TRUE(sprite.HitTest(10, 0));
        sprite.ToggleFlip();
        EXPECT_EQ(sprite.GetFlip(), 1);
    }
}

TEST(Sprite, DrawsOnlyInsideTheClip)
{
    CSprite sprite(kPlainSticker, 2, 2);
    LoadPicture(sprite, TestPicture(4, 4, kRed));
    CBitmap24 page(10, 10);
    std::fill(page.GetPixels(), page.GetPixels() + page.GetImageSize(), BYTE(90));
    // The sprite covers 2 to 5 both ways and the clip starts at x = 4 and ends before y = 5, so
    // columns 4 and 5 of rows 2 to 4 are drawn: six pixels.
    const RECT clip{4, 0, 10, 5};
    sprite.Draw(&page, &clip);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool drawn = x >= 4 && x < 6 && y >= 2 && y < 5;
            EXPECT_EQ(Pixel(page, x, y), drawn ? kRed : kGrey) << x << ", " << y;
        }
    // Ends at x = 2, exclusive, which is just where the sprite begins, so nothing is drawn.
    const RECT away{0, 0, 2, 10};
    sprite.Draw(&page, &away);
    EXPECT_EQ(Pixel(page, 2, 2), kGrey);
}

TEST(Sprite, ReportsMovesDepthChangesAndRedrawsToItsTarget)
{
    CSprite sprite(kPlainSticker, 5, 6);
    CRecordingTarget target;
    sprite.ChangeDepth(12); // no target yet: nothing to report to
    sprite.SetNotifyTarget(&target);
    // No picture is loaded, so the rectangle has the placeholder's 32 x 32: 5 + 32 = 37 and 6 + 32
    // = 38.
    const RECT at{5, 6, 37, 38};

    // The call made without a target still changed the depth, so 12 is now the same value.
    sprite.ChangeDepth(12);
    EXPECT_TRUE(target.reports.empty()) << "the same depth sends nothing";
    sprite.ChangeDepth(10);
    sprite.SetPosition(5, 6);
    sprite.SetPosition(7, 6);
    sprite.Invalidate(RECT{1, 2, 3, 4});
    sprite.ToggleFlip();
    sprite.SetFlip(0);
    sprite.SetDepth(11);
    // The reports come from the change to depth 10, the two SetPosition calls and Invalidate, in
    // that order. Flipping and SetDepth change the sprite silently, so a caller that needs a
    // redraw after them must ask for it.
    ASSERT_EQ(target.reports.size(), 4u);
    EXPECT_EQ(target.reports[0].flags, kSpriteDepthChanged);
    EXPECT_TRUE(target.reports[0].first == at);
    EXPECT_EQ(target.reports[1].flags, kSpriteMoved);
    EXPECT_TRUE(target.reports[1].first == at) << "sent even when nothing moved";
    EXPECT_TRUE(target.reports[1].second == at);
    // A move carries the old rectangle first and the new one second, so that both places can be
    // redrawn.
    EXPECT_TRUE(target.reports[2].second == (RECT{7, 6, 39, 38}));
    EXPECT_EQ(target.reports[3].flags, kSpriteRedraw);
    EXPECT_TRUE(target.reports[3].first == (RECT{1, 2, 3, 4}));
    EXPECT_EQ(sprite.GetDepth(), 11);
}

TEST(Sprite, ADecorationNeverTakesAStickersDepth)
{
    CSprite corner(0);
    corner.ChangeDepth(3);
    CRecordingTarget target;
    corner.SetNotifyTarget(&target);
    // 10 is the depth a placed sticker starts with. From depth 3 both 10 and 25 are refused
    // without a report, while the move to 1 below is accepted and sends one.
    corner.ChangeDepth(10);
    corner.ChangeDepth(25);
    EXPECT_EQ(corner.GetDepth(), 3);
    EXPECT_TRUE(target.reports.empty());
    corner.ChangeDepth(1);
    EXPECT_EQ(corner.GetDepth(), 1) << "decorations still reorder among themselves";
    EXPECT_EQ(target.reports.size(), 1u);
}

TEST(Sprite, LoadFailuresAddTheSpritesOwnLine)
{
    TempFolder folder;
    CSprite sprite(kPlainSticker);
    std::string bytes = Bitmap24File(TestPicture(2, 2, kRed));
    // One wrong signature byte is enough for a refusal. Each failed load logs two lines, the cause
    // and then the sprite's own, which tells the file overload from the path overload.
    bytes[0] = 'M';
    CMemoryFile file(bytes);
    EXPECT_FALSE(sprite.Load(file));
    EXPECT_FALSE(sprite.Load("\\data6\\none.dat"));
    EXPECT_EQ(LoggedMessages(), (Lines{"Not a bitmap file", "Failed to load Sprite; CFile",
                                       "Failed to open file", "Failed to load Sprite; LPSTR"}));
}

TEST(Sprite, TheRecordCarriesIndexPositionDepthAndFlip)
{
    TempFolder folder;
    CSprite written(57, -3, 400);
    written.SetDepth(13);
    written.SetFlip(1);
    {
        CBinaryOutStream out("record.bin");
        written.Serialize(out);
        out.Commit();
    }
    // The size of five four-byte values: index, x, y, depth and flip.
    EXPECT_EQ(folder.ReadFile("record.bin").size(), 20u);
    CSprite read(0);
    CRecordingTarget target;
    // Set before reading, so that a report sent by DeSerialize would be caught; restoring a record
    // must stay silent.
    read.SetNotifyTarget(&target);
    CBinaryInStream in("record.bin");
    read.DeSerialize(in);
    EXPECT_EQ(read.GetIndex(), 57);
    EXPECT_EQ(read.GetX(), -3);
    EXPECT_EQ(read.GetY(), 400);
    EXPECT_EQ(read.GetDepth(), 13);
    EXPECT_EQ(read.GetFlip(), 1);
    EXPECT_TRUE(target.reports.empty());
}

// A 32 x 8 picture of four 8 x 8 cells; cell c has colour c at its pixel (c, 1).
TestPicture FourCells()
{
    TestPicture picture(32, 8, kMagenta);
    // The marks stand at picture columns 0, 9, 18 and 27 with red 10, 20, 30 and 40. Place and
    // colour both differ from cell to cell, so a wrong cell or a wrong offset inside it shows.
    for (int c = 0; c < 4; ++c)
        picture.At(8 * c + c, 1) = RGB(10 * (c + 1), 0, 0);
    return picture;
}

TEST(GridSprite, ShowsAndHitsItsOwnCell)
{
    TempFolder folder;
    CGridSprite corner(0, 100, 200);
    LoadPicture(corner, FourCells());
    // Cells are cut from the loaded picture, so loading comes first: 32 / 4 columns and 8 / 1 rows
    // give cells of 8 x 8. The column is chosen last, as 3 is valid only once there are four.
    EXPECT_TRUE(corner.SetColumns(4));
    EXPECT_TRUE(corner.SetRows(1));
    EXPECT_EQ(corner.GetCellWidth(), 8);
    EXPECT_EQ(corner.GetCellHeight(), 8);
    EXPECT_TRUE(corner.SetColumn(3));
    // The sprite occupies one cell, not the whole 32 x 8 picture.
    EXPECT_TRUE(corner.GetRect() == (RECT{100, 200, 108, 208}));

    EXPECT_TRUE(corner.HitTest(103, 201)) << "cell 3's own pixel";
    EXPECT_FALSE(corner.HitTest(100, 201)) << "cell 0's pixel place is key in cell 3";
    EXPECT_FALSE(corner.HitTest(108, 201));

    CBitmap24 page(120, 210);
    std::fill(page.GetPixels(), page.GetPixels() + page.GetImageSize(), BYTE(90));
    corner.SetFlip(1); // never drawn mirrored
    corner.Draw(&page, nullptr);
    // The mark of cell 3 is 3 pixels in, at 100 + 3. Drawn mirrored it would stand at 100 + 7 - 3
    // = 104.
    EXPECT_EQ(Pixel(page, 103, 201), RGB(40, 0, 0)) << "picture columns 24..31";
    EXPECT_EQ(Pixel(page, 100, 201), kGrey);
    EXPECT_EQ(Pixel(page, 108, 201), kGrey);

    // Clipped, the cell's pixel is still read from its own place in the cell.
    std::fill(page.GetPixels(), page.GetPixels() + page.GetImageSize(), BYTE(90));
    // Starting at x = 103, the draw has to read picture column 24 + 3 = 27. Reading from the
    // cell's left edge, column 24, would find a key pixel and leave the page grey.
    const RECT justThePixel{103, 201, 104, 202};
    corner.Draw(&page, &justThePixel);
    EXPECT_EQ(Pixel(page, 103, 201), RGB(40, 0, 0));
    std::fill(page.GetPixels(), page.GetPixels() + page.GetImageSize(), BYTE(90));
    const RECT besideThePixel{104, 200, 120, 210};
    corner.Draw(&page, &besideThePixel);
    EXPECT_EQ(Pixel(page, 103, 201), kGrey);
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST(GridSprite, RefusesCellsItCannotCut)
{
    TempFolder folder;
    CGridSprite corner(0);
    LoadPicture(corner, FourCells());
    // Loading does not resize the cells: the picture is only 8 high, yet the height stays 32 until
    // the rows are set.
    EXPECT_EQ(corner.GetCellHeight(), 32) << "cells start as the placeholder picture";
    corner.SetColumns(4);
    corner.SetRows(1);
    CRecordingTarget target;
    corner.SetNotifyTarget(&target);
    // With four columns and one row, only columns 0 to 3 and row 0 exist.
    EXPECT_FALSE(corner.SetColumn(4));
    EXPECT_FALSE(corner.SetColumn(-1));
    EXPECT_FALSE(corner.SetRow(1));
    EXPECT_FALSE(corner.SetColumn(0)) << "already shown";
    EXPECT_FALSE(corner.SetRows(0));
    // 9 rows in a height of 8, like 33 columns in a width of 32, would leave cells of less than
    // one pixel.
    EXPECT_FALSE(corner.SetRows(9));
    EXPECT_FALSE(corner.SetColumns(0));
    EXPECT_FALSE(corner.SetColumns(33));
    EXPECT_EQ(LoggedMessages(), (Lines{"Invalid column", "Invalid column", "Invalid row",
                                       "Invalid number of rows", "Can't make them that small",
                                       "Can't make them that small"}));
    // A refused change sends no report and leaves the grid as it was.
    EXPECT_TRUE(target.reports.empty());
    EXPECT_EQ(corner.GetColumns(), 4);
    EXPECT_EQ(corner.GetCellHeight(), 8);

    EXPECT_TRUE(corner.SetColumn(2));
    ASSERT_EQ(target.reports.size(), 1u);
    EXPECT_EQ(target.reports[0].flags, kSpriteCellChanged);
    // The rectangle sent is the cell's place on the page, here at (0, 0), and not its place in the
    // picture, where column 2 starts at 16.
    EXPECT_TRUE(target.reports[0].first == (RECT{0, 0, 8, 8}));
}

} // namespace
