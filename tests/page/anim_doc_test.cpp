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

// Page turns while a scene picture cannot be read (damaged, or its folder gone): the
// page without a scene shows none of the other page's stickers, and no file changes
// but the one of the page left.
TEST_F(AnimDocTest, APageWithoutItsSceneNeitherShowsNorSavesAnotherPagesStickers)
{
    const int start = g_pageCounter.GetPage();
    const int next = (start + 1) % kPageCount;
    const int after = (start + 2) % kPageCount;
    const std::string nextPage = kHeader + Record(kPlainSticker, 5, 6, 11, 0);
    const std::string afterPage = kHeader + Record(kMirroredSticker, 7, 8, 11, 1);
    m_folder.WriteFile(RelativePath(SaveFileName(next)), nextPage);
    m_folder.WriteFile(RelativePath(SaveFileName(after)), afterPage);
    m_folder.WriteFile(RelativePath(ScenePictureName(next)), "");
    m_doc.CreateSticker(StickerPictureName(kPlainSticker), kPlainSticker, 1, 2);
    const std::string startPage = kHeader + Record(kPlainSticker, 1, 2, 11, 0);

    m_doc.ChangePage(1);
    EXPECT_EQ(m_doc.GetPageIndex(), next);
    EXPECT_TRUE(Stickers().empty());
    m_doc.ChangePage(2);
    m_doc.ChangePage(1);
    EXPECT_EQ(m_doc.GetPageIndex(), after);
    EXPECT_EQ(Stickers().size(), 1u);
    EXPECT_EQ(m_folder.ReadFile(RelativePath(SaveFileName(start))), startPage);
    EXPECT_EQ(m_folder.ReadFile(RelativePath(SaveFileName(next))), nextPage);

    // Every scene gone: turning round all pages changes no file.
    std::filesystem::remove_all("data6");
    for (int turn = 0; turn < 4; ++turn)
        m_doc.ChangePage(1);
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(m_folder.ReadFile(RelativePath(SaveFileName(start))), startPage);
    EXPECT_EQ(m_folder.ReadFile(RelativePath(SaveFileName(next))), nextPage);
    EXPECT_EQ(m_folder.ReadFile(RelativePath(SaveFileName(after))), afterPage);
}

// A record whose picture cannot be loaded (missing, or only its mirrored picture
// missing) is not shown, but is written back in its place among the others.
TEST_F(AnimDocTest, AStickerWithoutItsPictureKeepsItsPlaceInThePageFile)
{
    std::filesystem::remove(RelativePath(MirroredPictureName(kMirroredSticker)));
    const std::string page = kHeader + Record(kPlainSticker, 10, 20, 15, 0) +
                             Record(kMissingPictureSticker, 30, 40, 14, 1) + Record(kPlainSticker, 50, 60, 13, 1) +
                             Record(kMirroredSticker, 70, 80, 12, 1) + Record(kMirroredSticker, 90, 100, 11, 0);
    m_folder.WriteFile("save6/page01.sav", page);
    g_pageCounter = CPageCounter();
    ASSERT_TRUE(m_doc.LoadPage());
    EXPECT_EQ(m_doc.GetSpriteList().GetCount(), 4 + 3) << "the two without a picture are not counted";
    EXPECT_EQ(m_doc.GetSpriteList().HitTest(31, 41), nullptr);
    EXPECT_EQ(m_doc.GetSpriteList().HitTest(71, 81), nullptr);

    m_doc.ChangePage(2);
    EXPECT_EQ(m_folder.ReadFile("save6/page01.sav"), page);
    EXPECT_EQ(Stickers().size(), 5u);
}

struct UnreadableCase {
    const char *label;
    std::string bytes;
    std::string savedAfter; // the page file after the page is left
};

void PrintTo(const UnreadableCase &c, std::ostream *out)
{
    *out << c.label;
}

std::string ManyRecords(int count)
{
    std::string records;
    for (int i = 0; i < count; ++i)
        records += Record(kPlainSticker, i % 800, i % 500, 11, 0);
    return records;
}

// Depths as written: numbered from the front.
std::string ManyRecordsAsSaved(int count)
{
    std::string records;
    for (int i = 0; i < count; ++i)
        records += Record(kPlainSticker, i % 800, i % 500, 10 + count - i, 0);
    return records;
}

class AnimDocUnreadable : public AnimDocTest, public ::testing::WithParamInterface<UnreadableCase> {};

// A page file the album cannot read (foreign, cut short in its header, or far too long)
// is kept beside the page, replacing an older one, before the page is saved over it.
TEST_P(AnimDocUnreadable, IsKeptAsideBeforeItIsSavedOver)
{
    const auto &c = GetParam();
    m_folder.WriteFile("save6/page01.sav", c.bytes);
    m_folder.WriteFile("save6/page01.sav.damaged", "an older one");
    g_pageCounter = CPageCounter();
    m_doc.LoadPage();

    m_doc.ChangePage(2);
    EXPECT_EQ(m_folder.ReadFile("save6/page01.sav.damaged"), c.bytes);
    EXPECT_EQ(m_folder.ReadFile("save6/page01.sav"), c.savedAfter);
    // Kept once: the next save does not put the new page aside.
    m_doc.ChangePage(2);
    EXPECT_EQ(m_folder.ReadFile("save6/page01.sav.damaged"), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnimDocUnreadable,
    ::testing::Values(
        UnreadableCase{"other_version", Int(8) + "VELLUMO6" + Int(1537) + kTwo, kHeader},
        UnreadableCase{"tag_cut_short", Int(8) + "VELL", kHeader},
        UnreadableCase{"foreign_tag", Int(8) + "VELLUMO7" + Int(1536) + kTwo, kHeader},
        UnreadableCase{"too_many_records", kHeader + ManyRecords(CAnimDoc::kMostRecords + 1),
                       kHeader + ManyRecordsAsSaved(CAnimDoc::kMostRecords)}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(AnimDocTest, ReadablePagesAndMissingFilesAreNotKeptAside)
{
    g_pageCounter = CPageCounter();
    m_doc.LoadPage(); // no file yet
    m_doc.ChangePage(2);
    m_folder.WriteFile("save6/page01.sav", kHeader + ManyRecords(CAnimDoc::kMostRecords));
    m_doc.SetPage(nullptr, ScenePictureName(1), g_pageCorners);
    m_doc.LoadPage();
    EXPECT_EQ(Stickers().size(), static_cast<std::size_t>(CAnimDoc::kMostRecords));
    m_doc.ChangePage(2);
    EXPECT_FALSE(std::filesystem::exists("save6/page01.sav.damaged"));
}

// A page that cannot be saved stays as the child left it, shown again when the child
// comes back, and is saved once saving works again; the file is never touched meanwhile.
TEST_F(AnimDocTest, APageThatCannotBeSavedStaysInMemoryUntilItIsSaved)
{
    const std::string previous = kHeader + Record(kPlainSticker, 1, 1, 11, 0);
    m_folder.WriteFile("save6/page01.sav", previous);
    std::filesystem::permissions("save6/page01.sav", std::filesystem::perms::owner_read);
    g_pageCounter = CPageCounter();
    m_doc.CreateSticker(StickerPictureName(kPlainSticker), kPlainSticker, 5, 5);
    m_doc.CreateSticker(StickerPictureName(kMirroredSticker), kMirroredSticker, 9, 9)->SetFlip(1);
    const auto before = Stickers();

    ClearLog();
    m_doc.ChangePage(1);
    EXPECT_NE(std::find(LoggedMessages().begin(), LoggedMessages().end(),
                        "CAnimDoc::SavePage: not saved, the page is kept in memory"),
              LoggedMessages().end());
    m_doc.ChangePage(0);
    EXPECT_EQ(Stickers(), before);
    EXPECT_EQ(m_folder.ReadFile("save6/page01.sav"), previous);

    std::filesystem::permissions("save6/page01.sav", std::filesystem::perms::owner_all);
    m_doc.ChangePage(1);
    m_doc.ChangePage(0);
    EXPECT_EQ(Stickers(), before);
    EXPECT_EQ(m_folder.ReadFile("save6/page01.sav"),
              kHeader + Record(kPlainSticker, 5, 5, 12, 0) + Record(kMirroredSticker, 9, 9, 11, 1));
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
