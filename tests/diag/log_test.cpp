/*
 * Checks the lines that LogMessage appends to log.txt, its return value, and its recovery after a
 * failed open, each in a temporary folder.
 */
#include "diag/log.h"

#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

TEST(LogMessage, AppendsTimeStampedFormattedLines)
{
    TempFolder folder;
    // The stamp counts tenths of a second: 12345 ms gives 123. Readings before and after the calls
    // bracket it, as its exact value cannot be foreseen.
    const auto before = static_cast<std::int32_t>(timeGetTime()) / 100;
    EXPECT_EQ(LogMessage("PlayMIDI BattleMode %i", 0), 1);
    EXPECT_EQ(LogMessage("WM_Create %s", ""), 1);
    const auto after = static_cast<std::int32_t>(timeGetTime()) / 100;

    // The log is a text file: on Windows its lines end in CR LF.
    std::string text = folder.ReadFile("log.txt");
    std::erase(text, '\r');
    // Each line is the time stamp, a colon, two spaces and the message.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    for (const std::string message : {"PlayMIDI BattleMode 0", "WM_Create "}) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << text;
        // stoi stops at the colon, so only the leading number is taken.
        const int stamp = std::stoi(line);
        EXPECT_EQ(line, std::to_string(stamp) + ":  " + message);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
    }
    std::string extra;
    EXPECT_FALSE(std::getline(lines, extra)) << text;
    EXPECT_EQ(LoggedMessages(), (std::vector<std::string>{"PlayMIDI BattleMode 0", "WM_Create "}));
}

TEST(LogMessage, ReturnsZeroWhenTheFileCannotBeOpenedAndTriesAgainNextTime)
{
    TempFolder folder;
    // A folder of that name keeps the file from being opened; once it is removed, the next call
    // succeeds, and the lost message does not come back.
    std::filesystem::create_directory("log.txt");
    EXPECT_EQ(LogMessage("lost"), 0);
    std::filesystem::remove("log.txt");
    EXPECT_EQ(LogMessage("kept"), 1);
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{"kept"});
}
