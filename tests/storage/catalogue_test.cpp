// The content catalogue's names and frames for the indices the album uses.
#include "storage/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

TEST(Catalogue, StickerTablesByIndex)
{
    // An index splits into a set and a slot, both counted from 1 in the name: set = index / 28 + 1
    // and slot = index % 28 + 1. Index 111 is 3 × 28 + 27, which gives set 4, slot 28 and "s0428".
    // The valid range is 0 to 223, and either side of it the functions return an empty string
    // rather than null, which EXPECT_STREQ tells apart.
    const std::vector<std::tuple<int, const char *, const char *, const char *>> cases = {
        {0, "\\data6\\s0101.dat", "\\data6\\s0101m.dat", "\\data6\\b0101.dat"},
        {27, "\\data6\\s0128.dat", "\\data6\\s0128m.dat", "\\data6\\b0128.dat"},
        {28, "\\data6\\s0201.dat", "\\data6\\s0201m.dat", "\\data6\\b0201.dat"},
        {111, "\\data6\\s0428.dat", "\\data6\\s0428m.dat", "\\data6\\b0428.dat"},
        {223, "\\data6\\s0828.dat", "\\data6\\s0828m.dat", "\\data6\\b0828.dat"},
        {-1, "", "", ""},
        {224, "", "", ""},
    };
    for (const auto &[index, sticker, mirrored, palette] : cases) {
        EXPECT_STREQ(StickerPictureName(index), sticker) << index;
        EXPECT_STREQ(MirroredPictureName(index), mirrored) << index;
        EXPECT_STREQ(PalettePictureName(index), palette) << index;
    }
    // Palette button 1017 + k with set s peels sticker (s − 1) × 28 + k.
    EXPECT_STREQ(StickerPictureName((3 - 1) * kSlotsPerSet + (1017 - 1017)), "\\data6\\s0301.dat");
    // The last button of the set: 1044 − 1017 is 27, so the index is 2 × 28 + 27 = 83, still in
    // set 3.
    EXPECT_STREQ(StickerPictureName((3 - 1) * kSlotsPerSet + (1044 - 1017)), "\\data6\\s0328.dat");
    EXPECT_STREQ(StickerPictureTable()[223], StickerPictureName(223));
    // Index 56 is 2 × 28, the first slot of set 3.
    EXPECT_STREQ(PalettePictureTable()[56], "\\data6\\b0301.dat");
}

TEST(Catalogue, PagesTabsAndCommands)
{
    const char *scenes[] = {"\\data6\\p0000.dat", "\\data6\\p0001.dat", "\\data6\\p0002.dat"};
    const char *saves[] = {"\\save6\\buy_me.sav", "\\save6\\page01.sav", "\\save6\\page02.sav"};
    // The loop runs to kPageCount, so both arrays above need an entry for every page; raising the
    // count without extending them would read past their ends.
    for (int page = 0; page < kPageCount; ++page) {
        EXPECT_STREQ(ScenePictureName(page), scenes[page]);
        EXPECT_STREQ(ScenePictureTable()[page], scenes[page]);
        EXPECT_STREQ(SaveFileName(page), saves[page]);
    }
    EXPECT_STREQ(SaveFileName(3), "");

    // Tab ids start at 1009, and the picture number is the tab's index plus 4: 1012 gives index 3
    // and "b0007".
    EXPECT_STREQ(TabPictureName(1009 - 1009), "\\data6\\b0004.dat");
    EXPECT_STREQ(TabPictureName(1012 - 1009), "\\data6\\b0007.dat");
    EXPECT_STREQ(TabPictureName(1016 - 1009), "\\data6\\b0011.dat");
    // The command pictures follow no numeric rule, so they are listed by index, which is the
    // command id minus 1001. Id 1007 has index 6 and so "b0018". The list needs kCommandCount
    // entries.
    const char *commands[] = {"b0015", "b0014", "b0001", "b0003", "b0016", "b0012", "b0018", "b0002"};
    for (int command = 0; command < kCommandCount; ++command)
        EXPECT_EQ(CommandPictureName(command), std::string("\\data6\\") + commands[command] + ".dat");
    EXPECT_STREQ(CommandPictureTable()[1007 - 1001], "\\data6\\b0018.dat");
}

void ExpectFrame(const PictureDesc &desc, int index, PictureFrame expected)
{
    // Stops before desc.frames is read beyond its count. ASSERT_LT returns only from this helper,
    // so the calling test goes on with its next check.
    ASSERT_LT(index, desc.frameCount) << desc.fileName;
    const PictureFrame &frame = desc.frames[index];
    EXPECT_EQ(std::tie(frame.x, frame.y, frame.width, frame.height),
              std::tie(expected.x, expected.y, expected.width, expected.height))
        << desc.fileName << " frame " << index;
}

TEST(Catalogue, PictureDescriptions)
{
    EXPECT_EQ(g_pageNumberLabelDesc.frameCount, 26);
    EXPECT_STREQ(g_pageNumberLabelDesc.fileName, "\\data6\\b0017.dat");
    // The label's frames lie one below another, so y is the index times the height: 2 × 40 = 80
    // here, and 25 × 40 = 1000 for the last of the 26.
    ExpectFrame(g_pageNumberLabelDesc, 2, {0, 80, 196, 40});
    ExpectFrame(g_pageNumberLabelDesc, 25, {0, 1000, 196, 40});

    EXPECT_STREQ(g_titlePictureDesc.fileName, "\\data6\\m0005.dat");
    EXPECT_STREQ(g_backdropPictureDesc.fileName, "\\data6\\m0001.dat");
    EXPECT_EQ(g_titlePictureDesc.frameCount, 1);
    ExpectFrame(g_backdropPictureDesc, 0, {0, 0, 460, 468});
    EXPECT_STREQ(g_horizontalBarsDesc.fileName, "\\data6\\m0006.dat");
    ExpectFrame(g_horizontalBarsDesc, 1, {0, 90, 1024, 90});
    EXPECT_STREQ(g_verticalBarsDesc.fileName, "\\data6\\m0003.dat");
    // These frames lie side by side, so the second starts at x = 90, whereas the second horizontal
    // bar starts at y = 90.
    ExpectFrame(g_verticalBarsDesc, 1, {90, 0, 90, 588});

    ExpectFrame(CommandPictureDesc(0), 1, {0, 50, 128, 50}); // quit is wider
    ExpectFrame(CommandPictureDesc(6), 1, {0, 60, 64, 60});
    EXPECT_STREQ(CommandPictureDesc(6).fileName, "\\data6\\b0018.dat");
    ExpectFrame(TabPictureDesc(7), 1, {0, 65, 60, 65});
    EXPECT_STREQ(TabPictureDesc(7).fileName, "\\data6\\b0011.dat");
    ExpectFrame(StartButtonPictureDesc(), 1, {0, 50, 124, 50});
    EXPECT_STREQ(StartButtonPictureDesc().fileName, "\\data6\\b0013.dat");
    EXPECT_EQ(PalettePictureDesc(223).frameCount, 4);
    // Palette frames also run across the picture: the fourth starts at 3 × 60 = 180.
    ExpectFrame(PalettePictureDesc(223), 3, {180, 0, 60, 60});
    EXPECT_STREQ(PalettePictureDesc(223).fileName, "\\data6\\b0828.dat");
    // An index just past the end gives a description with no frames, so a caller has to look at
    // frameCount before using a frame.
    EXPECT_EQ(PalettePictureDesc(224).frameCount, 0);
    EXPECT_EQ(TabPictureDesc(8).frameCount, 0);
}

} // namespace
