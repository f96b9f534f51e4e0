// Linked with the logging switch off, as the album is by default.
#include "diag/log.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(LogMessageSwitchedOff, WritesNothingAndReportsSuccess)
{
    TempFolder folder;
    EXPECT_EQ(LogMessage("PlayMIDI BattleMode %i", 0), 1);
    EXPECT_FALSE(std::filesystem::exists("log.txt"));
}
