// DIB-section pictures: image sizes of each bit count, what a bad file is refused
// with, drawing into a device context, and framed pictures.
#include "imaging/bitmap_files.h"
#include "imaging/framed_picture.h"
#include "storage/file_manager.h"
#include "storage/picture_desc.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(90, 90, 90);

std::string Bytes(std::size_t count, char value = '\0')
{
    return std::string(count, value);
}

TEST(DIBSection, ImageSizeFollowsBitCountWidthAndHeight)
{
    TempFolder folder;
    struct Case {
        int bits, width, height;
        // Rows are padded to whole 32-bit words. At 24 bits a width of 5 takes 15 bytes, padded to
        // 16, and two rows make 32; at 1 bit a width of 33 needs a second word, so 8 bytes a row
        // and 16 in all. The height of -2 marks a top-down file, which has the same size and must
        // report a height of 2.
        DWORD size;
        int colours;
    } const cases[] = {{24, 5, 2, 32, 0}, {24, 3, 1, 12, 0}, {1, 33, 2, 16, 2}, {4, 3, 1, 4, 16},
                       {8, 5, 3, 24, 256}, {32, 3, -2, 24, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        CMemoryFile file(BitmapFile(c.width, c.height, c.bits, std::vector<RGBQUAD>(std::size_t(c.colours)),
                                    Bytes(c.size)));
        CDIBSection section;
        ASSERT_TRUE(section.ReadSection(file, nullptr));
        EXPECT_EQ(section.GetImageSize(), c.size);
        EXPECT_EQ(section.GetWidth(), c.width);
        EXPECT_EQ(section.GetHeight(), std::abs(c.height));
        EXPECT_NE(section.GetSection(), nullptr);
    }
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST(DIBSection, BadFilesAreRefusedWithTheirMessageAndLeaveNoPicture)
{
    // 5 pixels of 3 bytes pad to rows of 16, so 32 pixel bytes follow the 54 bytes of headers.
    // This file reads well as it stands, so a refusal below comes from the one change made to it.
    const std::string good = BitmapFile(5, 2, 24, {}, Bytes(32));
    const std::string sizeProblem = "CDIBSection::ReadSection: BITMAPINFOHEADER size problem.";
    const std::string badRead = "CDIBSection::ReadSection: Bad file read.";
    // The changes sit just past a limit where there is one: 13 bytes are one short of the file
    // header, a pixel offset of 40 lies inside the 54 bytes of headers, and the last case lacks a
    // single pixel byte. A header size of 12 is that of the old core header. Where ComputeMetrics
    // refuses, its own line comes first and the size problem reported by ReadSection follows.
    struct Case {
        const char *what;
        std::function<void(std::string &)> change;
        Lines messages;
    } const cases[] = {
        {"empty", [](std::string &f) { f.clear(); }, {badRead}},
        {"short file header", [](std::string &f) { f.resize(13); }, {badRead}},
        {"signature MB", [](std::string &f) { f[0] = 'M'; f[1] = 'B'; },
         {"CDIBSection::ReadSection: Not the correct file type."}},
        {"pixels inside the header", [](std::string &f) { Patch32(f, kOffBits, 40); }, {sizeProblem}},
        {"header block past the end", [](std::string &f) { Patch32(f, kOffBits, 0x7FFFFFF0); }, {badRead}},
        {"compressed", [](std::string &f) { Patch32(f, kCompression, BI_RLE8); },
         {"CDIBSection::ReadSection: Not an uncompressed format."}},
        {"core header", [](std::string &f) { Patch32(f, kHeaderSize, 12); },
         // The message ends in a line feed of its own, so the log holds an empty line.
         {"CDIBSection::ComputeMetrics: Not a valid Windows bitmap -- probably an OS/2 bitmap", "", sizeProblem}},
        {"width 0", [](std::string &f) { Patch32(f, kWidth, 0); },
         {"CDIBSection::ComputeMetrics: Unusable picture size", sizeProblem}},
        {"size overflows", [](std::string &f) { Patch32(f, kWidth, 0x7FFFFFFF); Patch32(f, kHeight, 0x7FFFFFFF); },
         {"CDIBSection::ComputeMetrics: Unusable picture size", sizeProblem}},
        {"bit count 7", [](std::string &f) { Patch16(f, kBitCount, 7); },
         {"CDIBSection::ReadSection: CreateDIBSection failed."}},
        {"pixels cut short", [](std::string &f) { f.resize(f.size() - 1); },
         {"CDIBSection::ReadSection: Bad bitmap image read."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // Each case damages its own copy, so no change carries over to the next.
        std::string bytes = good;
        c.change(bytes);
        CMemoryFile file(bytes);
        CDIBSection section;
        EXPECT_FALSE(section.ReadSection(file, nullptr));
        EXPECT_EQ(LoggedMessages(), c.messages);
        EXPECT_EQ(section.GetSection(), nullptr);
        EXPECT_EQ(section.GetInfo(), nullptr);
        // Drops the lines of the failed read, so that the one from Draw is compared alone.
        ClearLog();
        CCanvas canvas(2, 2);
        EXPECT_FALSE(section.Draw(canvas.Dc(), 0, 0));
        EXPECT_EQ(LoggedMessages(), Lines{"CDIBSection::Draw: No image to draw."});
    }
}

// A 4 x 2 picture of 8 bits with a two-colour table: top row red, blue, red, blue.
std::string TwoColourFile()
{
    // At 8 bits a row of 4 pixels needs no padding, so the 8 bytes are exactly two rows, and bytes
    // 4 to 7 hold the top one.
    std::string pixels = Bytes(8);
    pixels[4 + 1] = pixels[4 + 3] = 1; // the top row is stored second
    pixels[0] = pixels[1] = 1;         // bottom row: blue, blue, red, red
    // RGBQUAD lists blue first: entry 0 is red and entry 1 is blue.
    return BitmapFile(4, 2, 8, {RGBQUAD{0, 0, 255, 0}, RGBQUAD{255, 0, 0, 0}}, pixels);
}

TEST(DIBSection, DrawsTheWholePictureOrAnAreaOfIt)
{
    CMemoryFile file(TwoColourFile());
    CDIBSection section;
    ASSERT_TRUE(section.ReadSection(file, nullptr)) << "a colour table shorter than 256 entries";
    // Drawn at (1, 1), the 4 x 2 picture covers columns 1 to 4 and rows 1 and 2, which leaves
    // column 0, row 0 and column 5 grey.
    CCanvas canvas(6, 3);
    ASSERT_TRUE(section.Draw(canvas.Dc(), 1, 1));
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(2, 1), kBlue);
    EXPECT_EQ(canvas.At(1, 2), kBlue);
    EXPECT_EQ(canvas.At(4, 2), kRed);
    EXPECT_EQ(canvas.At(0, 0), kGrey);

    // Right and bottom are exclusive and rows count from the top, so this is the last two pixels
    // of the bottom row, both red. Counted from the bottom it would be red and blue, and the check
    // at (1, 0) would fail.
    const RECT area{2, 1, 4, 2};
    ASSERT_TRUE(section.Draw(canvas.Dc(), 0, 0, &area));
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(1, 0), kRed);
    EXPECT_EQ(canvas.At(2, 0), kGrey);

    section.Free();
    EXPECT_EQ(section.GetSection(), nullptr);
}

TEST(FramedPicture, LoadsItsDescriptionsFileAndDrawsOneFrame)
{
    TempFolder folder;
    CFileManager::RecordHomeFolder();
    folder.WriteFile("data6/two.dat", TwoColourFile());
    // A frame is left, top, width and height: frame 1 is the same red pair that the area {2, 1, 4,
    // 2} cuts out in the test above.
    const PictureFrame frames[] = {{0, 0, 2, 1}, {2, 1, 2, 1}};
    const PictureDesc description{2, frames, "\\data6\\two.dat"};

    CFramedPicture picture;
    picture.LoadPicture(nullptr); // no description: nothing
    EXPECT_EQ(picture.GetSection(), nullptr);
    picture.SetDescription(&description);
    picture.LoadPicture(nullptr);
    ASSERT_NE(picture.GetSection(), nullptr);

    CCanvas canvas(4, 2);
    // The frame number comes before the position: frame 1 goes to (1, 1) and fills two pixels of
    // one row, so (3, 1) and the row above stay grey.
    EXPECT_TRUE(picture.DrawFrame(canvas.Dc(), 1, 1, 1));
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(2, 1), kRed);
    EXPECT_EQ(canvas.At(3, 1), kGrey);
    EXPECT_EQ(canvas.At(1, 0), kGrey);

    ClearLog();
    // Two frames allow the numbers 0 and 1; both refusals name the number that was asked for.
    EXPECT_FALSE(picture.DrawFrame(canvas.Dc(), 2, 0, 0));
    EXPECT_FALSE(picture.DrawFrame(canvas.Dc(), -1, 0, 0));
    EXPECT_EQ(LoggedMessages(), (Lines{"CFramedPicture::DrawFrame: No such frame 2.",
                                       "CFramedPicture::DrawFrame: No such frame -1."}));

    // A failed load must also drop the picture loaded before, or the old one would be drawn under
    // the new description.
    const PictureDesc missing{1, frames, "\\data6\\missing.dat"};
    picture.SetDescription(&missing);
    ClearLog();
    picture.LoadPicture(nullptr);
    EXPECT_EQ(LoggedMessages(), Lines{"CDIBSection::ReadSection: Bad file read."});
    EXPECT_EQ(picture.GetSection(), nullptr);
}

} // namespace
