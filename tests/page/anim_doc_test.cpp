// The page file: writing a page byte for byte, reading it back in stacking order and
// with the right pictures, the damaged files, the failed save, and turning pages.
#include "imaging/bitmap_files.h"
#include "imaging/mirrored_pictures.h"
#include "page/anim_doc.h"
#include "page/page_counter.h"
#include "page/page_view.h"
#include "storage/catalogue.h"
#include "storage/file_manager.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Sticker 0 (s0101) has no mirrored picture of its own; sticker 1 (s0102) has one.
constexpr int kPlainSticker = 0;
constexpr int kMirroredSticker = 1;
constexpr int kMissingPictureSticker = 2; // s0103 is not laid out

std::string Int(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
}

const std::string kHeader = Int(8) + "VELLUMO6" + Int(1536);

std::string Record(int index, int x, int y, int depth, int flip)
{
    return Int(index) + Int(x) + Int(y) + Int(depth) + Int(flip);
}

class CAcceptingView : public CPageView {
public:
    bool NewBackground(HWND, const CBitmap24 *) override { return true; }
};

std::string RelativePath(const char *name)
{
    std::string path = std::string(name).substr(1);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A home folder with the scenes, the corner picture and a few sticker pictures whose
// sizes tell them apart: the mirrored picture of sticker 1 is 6 x 5, the others 4 x 4.
class AnimDocTest : public ::testing::Test {
protected:
    AnimDocTest()
    {
        for (int page = 0; page < kPageCount; ++page)
            Write(ScenePictureName(page), TestPicture(8, 8, kBlue));
        Write(kCornerPictureName, TestPicture(32, 8, kRed));
        Write(StickerPictureName(kPlainSticker), TestPicture(4, 4, kRed));
        Write(StickerPictureName(kMirroredSticker), TestPicture(4, 4, kRed));
        Write(MirroredPictureName(kMirroredSticker), TestPicture(6, 5, kRed));
        std::filesystem::create_directory("save6");
        CFileManager::RecordHomeFolder();
        m_doc.SetView(&m_view);
        m_doc.SetPage(nullptr, ScenePictureName(1), g_pageCorners);
        ClearLog();
    }

    void Write(const char *name, const TestPicture &picture)
    {
        m_folder.WriteFile(RelativePath(name), Bitmap24File(picture));
    }
    std::string Path(const char *relativeName) const { return m_folder.Path().string() + relativeName; }

    // Sticker index, x, y, depth and flip of every sticker, front first.
    std::vector<std::tuple<int, int, int, int, int>> Stickers()
    {
        std::vector<std::tuple<int, int, int, int, int>> stickers;
        CSpriteList &list = m_doc.GetSpriteList();
        for (CSprite *s = list.FirstFromBack(); s != nullptr; s = list.NextFromBack()) {
            if (s->GetDepth() >= kStickerDepth)
                stickers.insert(stickers.begin(), {s->GetIndex(), s->GetX(), s->GetY(), s->GetDepth(), s->GetFlip()});
        }
        return stickers;
    }

    TempFolder m_folder;
    CAcceptingView m_view;
    CAnimDoc m_doc;
};

TEST_F(AnimDocTest, WritesThePageBackToFrontWithoutItsCorners)
{
    ASSERT_EQ(m_doc.GetSpriteList().GetCount(), 4);
    ASSERT_TRUE(m_doc.WriteSprites(Path("\\save6\\empty.sav")));
    EXPECT_EQ(m_folder.ReadFile("save6/empty.sav"), kHeader);

    m_doc.CreateSticker(StickerPictureName(kPlainSticker), kPlainSticker, 10, 20);  // A, backmost
    m_doc.CreateSticker(StickerPictureName(kMirroredSticker), kMirroredSticker, 30, 40)->ToggleFlip(); // B
    m_doc.CreateSticker(StickerPictureName(kPlainSticker), kPlainSticker, -5, 600);  // C, frontmost
    ClearLog();
    ASSERT_TRUE(m_doc.WriteSprites(Path("\\save6\\page01.sav")));
    EXPECT_EQ(m_folder.ReadFile("save6/page01.sav"),
              kHeader + Record(0, 10, 20, 13, 0) + Record(1, 30, 40, 12, 1) + Record(0, -5, 600, 11, 0));
    EXPECT_EQ(LoggedMessages(), Lines{Path("\\save6\\page01.sav")});
    EXPECT_FALSE(std::filesystem::exists("save6/page01.sav.tmp"));
}

TEST_F(AnimDocTest, ReadsStickersBackInTheirStackingOrderWithTheirPictures)
{
    m_folder.WriteFile("save6/page01.sav", kHeader + Record(kPlainSticker, 10, 20, 13, 1) +
                                               Record(kMirroredSticker, 30, 40, 12, 1) +
                                               Record(kMirroredSticker, 50, 60, 99, 0));
    ASSERT_TRUE(m_doc.ReadSprites(Path("\\save6\\page01.sav")));
    // Stored depths play no part: the last record is the frontmost sticker.
    using S = std::tuple<int, int, int, int, int>;
    EXPECT_EQ(Stickers(), (std::vector<S>{{1, 50, 60, 11, 0}, {1, 30, 40, 12, 1}, {0, 10, 20, 13, 1}}));
    EXPECT_EQ(LoggedMessages(), (Lines{"CAnimDoc::ReadSprites: VELUM6 ***********Start Here***********",
                                       "unexpected end of file", "CAnimDoc::ReadSprites: END"}));

    // A flipped sticker with a mirrored picture of its own comes from that picture;
    // without one it keeps its normal picture and is drawn mirrored.
    CSpriteList &list = m_doc.GetSpriteList();
    std::vector<CSprite *> stickers; // back to front
    for (CSprite *s = list.FirstFromBack(); s != nullptr; s = list.NextFromBack())
        if (s->GetDepth() >= kStickerDepth)
            stickers.push_back(s);
    ASSERT_EQ(stickers.size(), 3u);
    EXPECT_EQ(std::make_pair(stickers[0]->GetWidth(), stickers[0]->GetHeight()), std::make_pair(4, 4));
    EXPECT_EQ(std::make_pair(stickers[1]->GetWidth(), stickers[1]->GetHeight()), std::make_pair(6, 5));
    EXPECT_EQ(std::make_pair(stickers[2]->GetWidth(), stickers[2]->GetHeight()), std::make_pair(4, 4));
    ASSERT_TRUE(HasMirroredPicture(kMirroredSticker));
    ASSERT_FALSE(HasMirroredPicture(kPlainSticker));
}

struct DamagedCase {
    const char *label;
    std::string bytes; // no file at all when it is "missing"
    bool result;
    int stickers;
    Lines middle; // logged between "Start Here" and, when read, "END"
    int kept = 0; // of the stickers, those kept without their picture
};

void PrintTo(const DamagedCase &c, std::ostream *out)
{
    *out << c.label;
}

class AnimDocDamaged : public AnimDocTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(AnimDocDamaged, ReadsWhatCanBeReadAndReportsTheRest)
{
    const auto &c = GetParam();
    if (std::string(c.label) != "missing")
        m_folder.WriteFile("save6/page01.sav", c.bytes);
    EXPECT_EQ(m_doc.ReadSprites(Path("\\save6\\page01.sav")), c.result);
    EXPECT_EQ(static_cast<int>(Stickers().size()), c.stickers);
    EXPECT_EQ(m_doc.GetSpriteList().GetCount(), 4 + c.stickers - c.kept);

    Lines expected{"CAnimDoc::ReadSprites: VELUM6 ***********Start Here***********"};
    expected.insert(expected.end(), c.middle.begin(), c.middle.end());
    if (c.result)
        expected.push_back("CAnimDoc::ReadSprites: END");
    EXPECT_EQ(LoggedMessages(), expected);
}

const std::string kEnd = "unexpected end of file";
const std::string kTwo = Record(0, 1, 1, 12, 0) + Record(1, 2, 2, 11, 0);

INSTANTIATE_TEST_SUITE_P(
    Files, AnimDocDamaged,
    ::testing::Values(
        DamagedCase{"missing", "", false, 0, {"couldn't open file"}},
        DamagedCase{"empty", "", false, 0, {kEnd}},
        DamagedCase{"tag cut short", Int(8) + "VELL", false, 0, {kEnd}},
        DamagedCase{"tag character", Int(8) + "VELLUMO7" + Int(1536) + kTwo, false, 0,
                    {"CAnimDoc::ReadSprites: file text is wrong"}},
        DamagedCase{"tag length 9", Int(9) + "VELLUMO6" + Int(1536) + kTwo, false, 0,
                    {"CAnimDoc::ReadSprites: file text is wrong"}},
        DamagedCase{"version 1535", Int(8) + "VELLUMO6" + Int(1535) + kTwo, false, 0,
                    {"CAnimDoc::ReadSprites: file version number is wrong"}},
        DamagedCase{"record cut short", kHeader + kTwo + Int(0) + Int(5) + Int(5), true, 2, {kEnd}},
        DamagedCase{"index out of range", kHeader + Record(224, 0, 0, 13, 0) + kTwo + Record(-1, 0, 0, 10, 0),
                    true, 2, {kEnd}},
        DamagedCase{"picture missing", kHeader + Record(kMissingPictureSticker, 0, 0, 13, 0) + kTwo, true, 3,
                    {"Failed to open file", "Failed to load Sprite; LPSTR", kEnd}, 1},
        // Found by fuzzing: such positions overflowed the sticker's rectangle.
        DamagedCase{"position beyond any page",
                    kHeader + Record(0, 0x7FFFFFF0, 0, 14, 0) + Record(1, 0, -0x7FFFFFF0, 13, 0) + kTwo, true, 2,
                    {kEnd}},
        DamagedCase{"header only", kHeader, true, 0, {kEnd}}),
    [](const auto &info) {
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(AnimDocTest, AFailedSaveLeavesThePreviousFileAndReportsFalse)
{
    const std::string previous = kHeader + Record(0, 1, 2, 11, 0);
    m_folder.WriteFile("save6/page01.sav", previous);
    std::filesystem::permissions("save6/page01.sav", std::filesystem::perms::owner_read);
    m_doc.CreateSticker(StickerPictureName(kPlainSticker), kPlainSticker, 7, 7);
    ClearLog();
    EXPECT_FALSE(m_doc.WriteSprites(Path("\\save6\\page01.sav")));
    EXPECT_EQ(m_folder.ReadFile("save6/page01.sav"), previous);
    EXPECT_EQ(LoggedMessages(), (Lines{Path("\\save6\\page01.sav"), "couldn't open file"}));

    EXPECT_FALSE(m_doc.WriteSprites(Path("\\nowhere\\page01.sav")));
}

TEST_F(AnimDocTest, ChangePageSavesTurnsAndRebuilds)
{
    const int start = g_pageCounter.GetPage();
    const int next = (start + 1) % kPageCount;
    std::filesystem::remove(RelativePath(SaveFileName(next)));
    m_doc.CreateSticker(StickerPictureName(kPlainSticker), kPlainSticker, 1, 2);
    m_doc.CreateSticker(StickerPictureName(kMirroredSticker), kMirroredSticker, 3, 4)->SetFlip(1);
    const auto before = Stickers();

    m_doc.ChangePage(1);
    EXPECT_EQ(m_doc.GetPageIndex(), next);
    EXPECT_EQ(m_doc.GetSpriteList().GetCount(), 4); // a page never saved: corners only
    EXPECT_EQ(m_folder.ReadFile(RelativePath(SaveFileName(start))),
              kHeader + Record(0, 1, 2, 12, 0) + Record(1, 3, 4, 11, 1));

    m_doc.ChangePage(0);
    EXPECT_EQ(m_doc.GetPageIndex(), start);
    EXPECT_EQ(Stickers(), before);
    EXPECT_EQ(m_folder.ReadFile(RelativePath(SaveFileName(next))), kHeader);

    // The same page: saved and rebuilt with the same stickers in the same order.
    m_doc.ChangePage(2);
    EXPECT_EQ(m_doc.GetPageIndex(), start);
    EXPECT_EQ(Stickers(), before);
    EXPECT_EQ(m_doc.GetSpriteList().GetCount(), 6);
}

TEST(PageCounter, StartsOnPageOneAndWrapsRound)
{
    CPageCounter counter;
    EXPECT_EQ(counter.GetPage(), 1);
    std::vector<int> visited;
    for (int i = 0; i < 3; ++i) {
        counter.Next();
        visited.push_back(counter.GetPage());
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 0, 1}));
    counter.Previous();
    counter.Previous();
    EXPECT_EQ(counter.GetPage(), 2);
}

} // namespace
