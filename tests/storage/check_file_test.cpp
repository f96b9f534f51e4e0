// The start-up check: every needed file in its order, the first missing one reported.
#include "storage/catalogue.h"
#include "storage/check_file.h"
#include "storage/file_probe.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Every file the check opens, as relative names.
std::vector<std::string> CheckedNames()
{
    std::vector<std::string> names;
    // The order of this list does not matter, as it only decides which files are laid out. The
    // mirrored pictures are left out on purpose: the check has to pass without them.
    for (int i = 0; i < kStickerCount; ++i) {
        names.push_back(StickerPictureName(i));
        names.push_back(PalettePictureName(i));
    }
    for (int page = 0; page < kPageCount; ++page)
        names.push_back(ScenePictureName(page));
    for (int i = 0; i < kCommandCount; ++i)
        names.push_back(CommandPictureName(i));
    for (int i = 0; i < kTabCount; ++i)
        names.push_back(TabPictureName(i));
    for (const char *name : {kHorizontalBarsPictureName, kVerticalBarsPictureName, kTitlePictureName,
                             kBackdropPictureName, kPageNumberLabelPictureName, kCornerPictureName,
                             kStartButtonPictureName})
        names.push_back(name);
    return names;
}

std::string RelativePath(const std::string &name)
{
    // Drops the leading backslash and turns the others round, so "\\data6\\s0101.dat" becomes
    // "data6/s0101.dat". The name must not be empty, or substr would throw.
    std::string path = name.substr(1);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Lays out every checked file except the missing ones.
void LayOut(const TempFolder &folder, const std::set<std::string> &missing)
{
    for (const auto &name : CheckedNames()) {
        // Names are compared in the catalogue's spelling, with backslashes; an entry spelt
        // otherwise would match nothing and leave every file in place.
        if (!missing.count(name))
            folder.WriteFile(RelativePath(name), "BM");
    }
}

// Both members use the catalogue's spelling. The reported name is appended directly to the home
// folder, so it needs its leading backslash.
struct MissingCase {
    std::set<std::string> missing;
    std::string reported;
};

void PrintTo(const MissingCase &c, std::ostream *out)
{
    for (const auto &name : c.missing)
        *out << name << " ";
}

class CheckFile : public ::testing::TestWithParam<MissingCase> {};

TEST_P(CheckFile, ReportsTheFirstMissingFileInCheckOrder)
{
    const auto &c = GetParam();
    TempFolder folder;
    LayOut(folder, c.missing);
    const std::string home = folder.Path().string();
    // The constructor does the whole check and the getters only give its result, so the files must
    // be laid out before this line.
    const CCheckFile check(home);
    EXPECT_NE(check.IsFileMissing(), 0);
    EXPECT_EQ(check.GetMissingPath(), home + c.reported);
    EXPECT_TRUE(LoggedMessages().empty());
}

// Most cases remove two files and expect the one checked earlier, which pins the order: scenes
// before commands, commands before tabs, tabs before palettes, then the single pictures. For
// example, b0002 is the last command and b0004 the first tab, so b0002 is reported. The missing
// names are a set, so the order in which a case lists them has no effect.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CheckFile,
    ::testing::Values(
        MissingCase{{"\\data6\\s0101.dat"}, "\\data6\\s0101.dat"},
        MissingCase{{"\\data6\\s0828.dat", "\\data6\\s0101.dat"}, "\\data6\\s0101.dat"},
        MissingCase{{"\\data6\\p0002.dat", "\\data6\\b0015.dat"}, "\\data6\\p0002.dat"},
        MissingCase{{"\\data6\\b0002.dat", "\\data6\\b0004.dat"}, "\\data6\\b0002.dat"},
        MissingCase{{"\\data6\\b0011.dat", "\\data6\\b0101.dat"}, "\\data6\\b0011.dat"},
        MissingCase{{"\\data6\\b0101.dat", "\\data6\\m0003.dat"}, "\\data6\\b0101.dat"},
        MissingCase{{"\\data6\\m0003.dat", "\\data6\\m0006.dat"}, "\\data6\\m0006.dat"},
        MissingCase{{"\\data6\\m0001.dat", "\\data6\\m0005.dat"}, "\\data6\\m0005.dat"},
        MissingCase{{"\\data6\\m0001.dat", "\\data6\\b0017.dat"}, "\\data6\\m0001.dat"},
        MissingCase{{"\\data6\\b0017.dat", "\\data6\\m0002.dat"}, "\\data6\\b0017.dat"},
        MissingCase{{"\\data6\\m0002.dat", "\\data6\\b0013.dat"}, "\\data6\\m0002.dat"},
        MissingCase{{"\\data6\\b0013.dat"}, "\\data6\\b0013.dat"}));

TEST(CheckFileAll, PresentMeansNothingMissingAndMirroredPicturesAreNotChecked)
{
    TempFolder folder;
    LayOut(folder, {});
    const CCheckFile check(folder.Path().string());
    EXPECT_EQ(check.IsFileMissing(), 0);
    EXPECT_EQ(check.GetMissingPath(), "");
    // Confirms the premise of the test: the mirrored picture really is absent, although nothing
    // was reported missing.
    EXPECT_FALSE(std::filesystem::exists("data6/s0102m.dat"));
}

TEST(CheckFileAll, AFolderWhereAFileShouldBeIsMissing)
{
    TempFolder folder;
    LayOut(folder, {"\\data6\\s0101.dat"});
    // LayOut has to run first, because create_directory makes only the last level and needs data6
    // to exist.
    std::filesystem::create_directory("data6/s0101.dat");
    const CCheckFile check(folder.Path().string());
    EXPECT_EQ(check.GetMissingPath(), folder.Path().string() + "\\data6\\s0101.dat");
}

TEST(FileProbes, ListStopsAtTheFirstFailureAndSingleProbesOnce)
{
    TempFolder folder;
    folder.WriteFile("a", "");
    folder.WriteFile("c", "");
    const std::string home = folder.Path().string();
    const char *const names[] = {"\\a", "\\missing", "\\c"};

    // The probe stops at the second name and keeps its path; "\\c" exists, but reaching it would
    // have replaced that path.
    const CFileListProbe stopped(home, names, 3);
    EXPECT_FALSE(stopped.IsPresent());
    EXPECT_EQ(stopped.GetPath(), home + "\\missing");
    EXPECT_STREQ(stopped.GetPathText(), (home + "\\missing").c_str());

    // With a count of 1 the missing second name is not looked at, and the path kept is that of the
    // last file probed.
    const CFileListProbe first(home, names, 1);
    EXPECT_TRUE(first.IsPresent());
    EXPECT_EQ(first.GetPath(), home + "\\a");
    // An empty list has nothing that can fail, so it counts as present, with an empty path.
    const CFileListProbe none(home, names, 0);
    EXPECT_TRUE(none.IsPresent());
    EXPECT_STREQ(none.GetPathText(), "");

    EXPECT_TRUE(CSingleFileProbe(home, "\\c").IsPresent());
    EXPECT_FALSE(CSingleFileProbe(home, "\\b").IsPresent());
}

} // namespace
