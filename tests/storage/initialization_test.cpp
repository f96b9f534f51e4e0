// The options file: first run, rejected files, short and long files, and saving.
#include "storage/initialization.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds the four bytes low byte first by shifting, so the result does not depend on the host's
// byte order: 1536 is 0x600 and gives 00 06 00 00. The unsigned cast keeps the shifts free of sign
// bits.
std::string Int(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
}

// 16 bytes: tag length, eight tag characters, version. kDefaults is built from this string, so it
// has to stay below it.
const std::string kHeader = Int(8) + "STKROPTN" + Int(1536);
const std::string kDefaults = kHeader + Int(1) + Int(1) + Int(1) + Int(1);

// The order matches the flags' order in the file, so an expected vector reads like the stored
// bytes.
std::vector<std::int32_t> Flags()
{
    return {g_options.showFlipHint, g_options.showRemoveHint, g_options.showNewStickerHint, g_options.showMoveHint};
}

std::string Home(const TempFolder &folder)
{
    return folder.Path().string();
}

TEST(Options, FirstRunWritesTheDefaults)
{
    TempFolder folder;
    CInitialization options(Home(folder));
    EXPECT_EQ(folder.ReadFile("options6.dta"), kDefaults);
    EXPECT_EQ(kDefaults.size(), 32u);
    EXPECT_EQ(Flags(), (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(g_options.path, Home(folder) + "\\options6.dta");
    // The missing file is silent; the save logs its path.
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{g_options.path});
}

struct RejectedCase {
    const char *label;
    std::string bytes;
    const char *message;
};

// GoogleTest finds this overload through the argument's type and prints the label instead of the
// raw file bytes.
void PrintTo(const RejectedCase &c, std::ostream *out)
{
    *out << c.label;
}

class RejectedOptions : public ::testing::TestWithParam<RejectedCase> {};

// Every case stores four zero flags, so reading back ones shows that nothing from the rejected
// file survived. The log must hold exactly two entries: the reason, then the path from the save.
TEST_P(RejectedOptions, AreLoggedAndReplacedByTheDefaults)
{
    const auto &c = GetParam();
    TempFolder folder;
    folder.WriteFile("options6.dta", c.bytes);
    CInitialization options(Home(folder));
    EXPECT_EQ(Flags(), (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(folder.ReadFile("options6.dta"), kDefaults);
    EXPECT_EQ(LoggedMessages(), (std::vector<std::string>{c.message, g_options.path}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RejectedOptions,
    ::testing::Values(
        RejectedCase{"last tag character", Int(8) + "STKROPTX" + Int(1536) + Int(0) + Int(0) + Int(0) + Int(0),
                     "CInitialization::DeSerialize: file text is wrong"},
        RejectedCase{"tag length 9", Int(9) + "STKROPTN" + Int(1536) + Int(0) + Int(0) + Int(0) + Int(0),
                     "CInitialization::DeSerialize: file text is wrong"},
        RejectedCase{"version 1535", Int(8) + "STKROPTN" + Int(1535) + Int(0) + Int(0) + Int(0) + Int(0),
                     "CInitialization::DeSerialize: file version number is wrong"}));

// The file ends after 16 + 8 = 24 bytes: the first two flags come from it, the other two keep
// their default 1, and the rewrite brings it to 32 bytes.
TEST(Options, ShortFileKeepsWhatWasReadAndIsRewrittenWhole)
{
    TempFolder folder;
    folder.WriteFile("options6.dta", kHeader + Int(0) + Int(0));
    CInitialization options(Home(folder));
    EXPECT_EQ(Flags(), (std::vector<std::int32_t>{0, 0, 1, 1}));
    EXPECT_EQ(folder.ReadFile("options6.dta"), kHeader + Int(0) + Int(0) + Int(1) + Int(1));
}

TEST(Options, ValuesAndExtraBytesAreKept)
{
    TempFolder folder;
    // The 7 shows that a flag is kept as stored, not reduced to 0 or 1.
    const std::string stored = kHeader + Int(1) + Int(0) + Int(1) + Int(7) + "extra";
    folder.WriteFile("options6.dta", stored);
    CInitialization options(Home(folder));
    EXPECT_EQ(Flags(), (std::vector<std::int32_t>{1, 0, 1, 7}));
    EXPECT_EQ(folder.ReadFile("options6.dta"), stored); // a good file is not rewritten
    EXPECT_TRUE(LoggedMessages().empty());

    // Showing the move hint clears its flag and saves the whole record at once.
    g_options.showMoveHint = 0;
    // This object gets no home folder and saves g_options as it stands. The file shrinks from 37
    // bytes to 32 because "extra" is not part of the record.
    CInitialization().SaveToFile();
    EXPECT_EQ(folder.ReadFile("options6.dta"), kHeader + Int(1) + Int(0) + Int(1) + Int(0));
    CInitialization reloaded(Home(folder));
    EXPECT_EQ(Flags(), (std::vector<std::int32_t>{1, 0, 1, 0}));
}

TEST(Options, AFailedSaveLeavesThePreviousFile)
{
    TempFolder folder;
    const std::string stored = kHeader + Int(0) + Int(0) + Int(0) + Int(0);
    folder.WriteFile("options6.dta", stored);
    CInitialization options(Home(folder));
    // The bare name works because TempFolder made its folder the current one. Reading stays
    // allowed, so the file can still be compared below.
    std::filesystem::permissions("options6.dta", std::filesystem::perms::owner_read);

    // Differs from the stored 0, so a save that went through would show in the bytes.
    g_options.showFlipHint = 5;
    CInitialization().SaveToFile();
    EXPECT_EQ(folder.ReadFile("options6.dta"), stored);
    EXPECT_EQ(g_options.showFlipHint, 5); // the record in memory stays right for this run
    EXPECT_FALSE(std::filesystem::exists("options6.dta.tmp"));
}

} // namespace
