// The 24-bit picture: its layout, pixel access, the keyed and mirrored copies, and
// reading bitmap files that are not what they should be.
#include "imaging/bitmap24.h"
#include "imaging/bitmap_files.h"
#include "storage/file_manager.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

// Red and blue are equal here, so the value reads the same in either byte order.
constexpr COLORREF kMagenta = 0x00FF00FF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(90, 90, 90);

COLORREF Pixel(const CBitmap24 &bitmap, int x, int y)
{
    // A failed read is reported with its coordinates and does not end the test.
    COLORREF colour = 0;
    EXPECT_TRUE(bitmap.GetPixel(x, y, colour)) << x << ", " << y;
    return colour;
}

// A bitmap holding the picture, read from its file.
void ReadInto(CBitmap24 &bitmap, const TestPicture &picture)
{
    CMemoryFile file(Bitmap24File(picture));
    ASSERT_TRUE(bitmap.Read(file));
}

TEST(Bitmap24, RowsArePaddedToFourBytes)
{
    // Three bytes a pixel, rounded up to a multiple of four: width 3 needs 9 bytes and gets 12,
    // width 5 needs 15 and gets 16. Entry 0 only lets the width serve as the index.
    const int strides[] = {0, 4, 8, 12, 12, 16};
    for (int width = 1; width <= 5; ++width) {
        CBitmap24 bitmap(width, 3);
        EXPECT_EQ(bitmap.GetStride(), strides[width]) << width;
        EXPECT_EQ(bitmap.GetImageSize(), DWORD(3 * strides[width]));
        const RECT rect = bitmap.GetRect();
        EXPECT_EQ(rect.right, width);
        EXPECT_EQ(rect.bottom, 3);
        EXPECT_EQ(bitmap.GetInfo()->bmiHeader.biBitCount, 24);
    }
}

TEST(Bitmap24, PixelAddressesRunBottomUpAndStopAtTheEdges)
{
    CBitmap24 bitmap(3, 4);
    BYTE *pixels = bitmap.GetPixels();
    // The stride is 12 and there are four rows, so the top row starts at 3 * 12 = 36 and the
    // bottom row at 0. Column 2 adds 2 * 3 = 6 bytes, and mirrored column 0 is that same column 2.
    EXPECT_EQ(bitmap.PixelAddress(0, 0), pixels + 3 * 12) << "the top row is last in memory";
    EXPECT_EQ(bitmap.PixelAddress(2, 3), pixels + 6);
    EXPECT_EQ(bitmap.MirroredPixelAddress(0, 0), pixels + 3 * 12 + 6);
    // Each point misses the picture by one step over a different edge.
    for (const POINT outside : {POINT{3, 0}, POINT{-1, 0}, POINT{0, 4}, POINT{0, -1}}) {
        EXPECT_EQ(bitmap.PixelAddress(outside.x, outside.y), nullptr);
        EXPECT_EQ(bitmap.MirroredPixelAddress(outside.x, outside.y), nullptr);
    }
}

TEST(Bitmap24, GetPixelGivesColourValuesAndRefusesOutsidePoints)
{
    TempFolder folder;
    TestPicture picture(2, 1, kMagenta);
    // Three different channel values, so that red and blue swapped on the way from the file would
    // be noticed, which magenta cannot show.
    picture.At(1, 0) = RGB(1, 2, 3);
    CBitmap24 bitmap;
    ReadInto(bitmap, picture);
    EXPECT_EQ(Pixel(bitmap, 0, 0), 0x00FF00FFu);
    EXPECT_EQ(Pixel(bitmap, 1, 0), RGB(1, 2, 3));
    COLORREF colour = 0;
    // In a picture two pixels wide, mirrored column 0 is column 1.
    EXPECT_TRUE(bitmap.GetMirroredPixel(0, 0, colour));
    EXPECT_EQ(colour, RGB(1, 2, 3));

    ClearLog();
    // Starts at a value other than zero to show that a refused read also clears the result.
    colour = 7;
    EXPECT_FALSE(bitmap.GetPixel(2, 0, colour));
    EXPECT_EQ(colour, 0u);
    EXPECT_FALSE(bitmap.GetMirroredPixel(0, 1, colour));
    EXPECT_EQ(LoggedMessages(), (Lines{"Out of range pixel coords", "Out of range pixel coords"}));
}

TEST(Bitmap24, KeyedCopyLeavesKeyPixelsAlone)
{
    TestPicture sticker(4, 3, kMagenta);
    sticker.At(2, 1) = kRed;
    CBitmap24 source;
    ReadInto(source, sticker);
    CBitmap24 destination;
    ReadInto(destination, TestPicture(6, 5, kGrey));

    // The red pixel at (2, 1) lands at (1 + 2, 1 + 1) = (3, 2). All the others have the key colour
    // and leave the grey below them.
    source.CopyTo(&destination, 1, 1, 4, 3, 0, 0, kMagenta);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Pixel(destination, x, y), (x == 3 && y == 2) ? kRed : kGrey) << x << ", " << y;

    // Starts at source column 1, so destination (1, 1) takes the red pixel from (2, 1). The copy
    // is two pixels wide, so column 2 stays grey.
    source.CopyTo(&destination, 0, 0, 2, 2, 1, 0, kNoKeyColour);
    EXPECT_EQ(Pixel(destination, 0, 0), kMagenta) << "without a key every pixel is copied";
    EXPECT_EQ(Pixel(destination, 1, 1), kRed);
    EXPECT_EQ(Pixel(destination, 2, 0), kGrey);
}

TEST(Bitmap24, CopiesReachingOutsideEitherPictureAreCutToFit)
{
    TestPicture sticker(4, 4, kRed);
    CBitmap24 source;
    ReadInto(source, sticker);
    CBitmap24 destination;
    ReadInto(destination, TestPicture(3, 3, kGrey));
    // Half off the destination's top left, and asking for more than the source has.
    source.CopyTo(&destination, -2, -2, 9, 9, 0, 0, kNoKeyColour);
    // The copy above starts at -2, so source columns and rows 2 and 3 land on 0 and 1. This one
    // has a single column and row left from 3 on, so it fills just (2, 2).
    source.CopyMirroredTo(&destination, 2, 2, 9, 9, 3, 3, kMagenta);
    EXPECT_EQ(Pixel(destination, 0, 0), kRed);
    EXPECT_EQ(Pixel(destination, 1, 1), kRed);
    EXPECT_EQ(Pixel(destination, 2, 0), kGrey);
    EXPECT_EQ(Pixel(destination, 2, 2), kRed);
    EXPECT_EQ(Pixel(destination, 0, 2), kGrey);
}

TEST(Bitmap24, MirroredCopyReadsColumnsFromTheRight)
{
    TestPicture sticker(3, 2, kMagenta);
    sticker.At(0, 0) = sticker.At(0, 1) = kRed;
    sticker.At(2, 0) = sticker.At(2, 1) = kBlue;
    CBitmap24 source;
    ReadInto(source, sticker);
    CBitmap24 destination;
    ReadInto(destination, TestPicture(4, 2, kGrey));

    // The source columns are red, magenta and blue, so mirrored they arrive as blue, key and red
    // in destination columns 1 to 3.
    source.CopyMirroredTo(&destination, 1, 0, 3, 2, 0, 0, kMagenta);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(Pixel(destination, 0, y), kGrey);
        EXPECT_EQ(Pixel(destination, 1, y), kBlue);
        EXPECT_EQ(Pixel(destination, 2, y), kGrey) << "the key colour stays out";
        EXPECT_EQ(Pixel(destination, 3, y), kRed);
    }
    // Source column sx + i is mirrored too: starting at column 1 skips the blue one.
    source.CopyMirroredTo(&destination, 0, 0, 2, 1, 1, 0, kNoKeyColour);
    EXPECT_EQ(Pixel(destination, 0, 0), kMagenta);
    EXPECT_EQ(Pixel(destination, 1, 0), kRed);
}

TEST(Bitmap24, ReadsTheFilesPixelsWhereverTheHeaderPutsThem)
{
    TestPicture picture(2, 2, kGrey);
    // Opposite corners get different colours, so a picture read upside down or mirrored would fail
    // the checks below.
    picture.At(0, 0) = kRed;
    picture.At(1, 1) = kBlue;
    std::string file = Bitmap24File(picture);
    // Six bytes of something else between the header and the pixels.
    file.insert(54, "gapgap");
    // The two headers take 14 + 40 = 54 bytes, and the inserted six move the pixels to 60. Without
    // following this field the reader would take the filler for pixels.
    Patch32(file, kOffBits, 60);
    CMemoryFile memory(file);
    CBitmap24 bitmap;
    ASSERT_TRUE(bitmap.Read(memory));
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(Pixel(bitmap, 0, 0), kRed);
    EXPECT_EQ(Pixel(bitmap, 1, 1), kBlue);
    EXPECT_EQ(Pixel(bitmap, 1, 0), kGrey);
}

TEST(Bitmap24, BadFilesAreRefusedAndThePictureStaysAsItWas)
{
    const std::string header = "CBitmap24::Read: Not an uncompressed 24-bit bottom-up bitmap.";
    const std::string size = "CBitmap24::Read: Bad bitmap image size.";
    // Two rows with a stride of 12 make 24 bytes of pixels after the 54 of the headers, 78 in all.
    // The cases below damage a copy of this file.
    const std::string good = Bitmap24File(TestPicture(3, 2, kRed));
    // One way to spoil the file and the one message it must log. The size cases include sums that
    // do not fit 32 bits: a pixel offset of 0xFFFFFFF0 plus 24 bytes would wrap round to 8 and
    // seem to lie within the file. A height of 100000 fits, but asks for 1200000 bytes where there
    // are 24.
    struct Case {
        const char *what;
        std::function<void(std::string &)> change;
        std::string message;
    } const cases[] = {
        {"signature MB", [](std::string &f) { f[0] = 'M'; f[1] = 'B'; }, "Not a bitmap file"},
        {"shorter than a file header", [](std::string &f) { f.resize(10); }, "Not a bitmap file"},
        {"header cut short", [](std::string &f) { f.resize(30); }, header},
        {"8 bits", [](std::string &f) { Patch16(f, kBitCount, 8); }, header},
        {"32 bits", [](std::string &f) { Patch16(f, kBitCount, 32); }, header},
        {"compressed", [](std::string &f) { Patch32(f, kCompression, BI_RLE8); }, header},
        {"top-down", [](std::string &f) { Patch32(f, kHeight, std::uint32_t(-2)); }, header},
        {"two planes", [](std::string &f) { Patch16(f, kPlanes, 2); }, header},
        {"core header", [](std::string &f) { Patch32(f, kHeaderSize, 12); }, header},
        {"pixels inside the header", [](std::string &f) { Patch32(f, kOffBits, 40); }, header},
        {"width 0", [](std::string &f) { Patch32(f, kWidth, 0); }, size},
        {"negative width", [](std::string &f) { Patch32(f, kWidth, std::uint32_t(-3)); }, size},
        {"height 0", [](std::string &f) { Patch32(f, kHeight, 0); }, size},
        {"stride x height overflows",
         [](std::string &f) { Patch32(f, kWidth, 0x7FFFFFFF); Patch32(f, kHeight, 0x7FFFFFFF); }, size},
        {"negative width with a huge height",
         [](std::string &f) { Patch32(f, kWidth, 0x946F4A25); Patch32(f, kHeight, 0x76031303); }, size},
        {"larger than the file", [](std::string &f) { Patch32(f, kHeight, 100000); }, size},
        {"pixels cut short", [](std::string &f) { f.resize(f.size() - 1); }, size},
        {"pixels past the end", [](std::string &f) { Patch32(f, kOffBits, 0xFFFFFFF0); }, size},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        CBitmap24 bitmap;
        // Gives the bitmap a picture of another size and colour first, so that a refused Read that
        // had changed anything would show.
        ReadInto(bitmap, TestPicture(1, 1, kBlue));
        std::string bytes = good;
        c.change(bytes);
        CMemoryFile file(bytes);
        // Cleared only after the good read, so that the log holds just what the refused one
        // writes.
        ClearLog();
        EXPECT_FALSE(bitmap.Read(file));
        EXPECT_EQ(LoggedMessages(), Lines{c.message});
        EXPECT_EQ(bitmap.GetWidth(), 1);
        EXPECT_EQ(Pixel(bitmap, 0, 0), kBlue);
    }
}

TEST(Bitmap24, LoadOpensDataFilesRelativeToTheHomeFolder)
{
    TempFolder folder;
    // Done once the temporary folder is in place, so that the paths below, which begin with a
    // backslash, lead to the files written there.
    CFileManager::RecordHomeFolder();
    std::string refused = Bitmap24File(TestPicture(2, 2, kRed));
    refused[0] = 'M';
    refused[1] = 'B';
    folder.WriteFile("data6/mb.dat", refused);
    folder.WriteFile("data6/good.dat", Bitmap24File(TestPicture(2, 3, kRed)));

    CBitmap24 bitmap;
    ClearLog();
    EXPECT_FALSE(bitmap.Load("\\data6\\missing.dat"));
    EXPECT_FALSE(bitmap.Load("\\data6\\mb.dat"));
    // The missing file logs one line. The refused one logs two: the reason from reading it, then
    // the failure of the load as a whole.
    EXPECT_EQ(LoggedMessages(), (Lines{"Failed to open file", "Not a bitmap file", "Failed to load file"}));
    ASSERT_TRUE(bitmap.Load("\\data6\\good.dat"));
    EXPECT_EQ(bitmap.GetHeight(), 3);
    // The last pixel of the bottom row, so the whole 2 x 3 picture has to have arrived.
    EXPECT_EQ(Pixel(bitmap, 1, 2), kRed);
}

TEST(Bitmap24, CreateAndAttachGiveTheirPictures)
{
    CBitmap24 bitmap;
    // A width of zero is refused, and the object must then act as an empty one in the calls that
    // follow.
    EXPECT_FALSE(bitmap.Create(0, 5));
    EXPECT_EQ(bitmap.GetInfo(), nullptr) << "a failed Create leaves no picture";
    EXPECT_EQ(bitmap.PixelAddress(0, 0), nullptr);
    CBitmap24 other(2, 2);
    bitmap.CopyTo(&other, 0, 0, 2, 2, 0, 0, kNoKeyColour); // nothing to copy: no effect

    CBitmap24 owner(4, 2);
    EXPECT_FALSE(bitmap.Attach(nullptr, owner.GetPixels()));
    // Attach copies no pixels: both objects give the same address for (1, 1), so the attached
    // picture is usable only as long as the owner keeps its memory.
    ASSERT_TRUE(bitmap.Attach(owner.GetInfo(), owner.GetPixels()));
    EXPECT_EQ(bitmap.GetWidth(), 4);
    EXPECT_EQ(bitmap.PixelAddress(1, 1), owner.PixelAddress(1, 1)) << "the same memory";
}

} // namespace
