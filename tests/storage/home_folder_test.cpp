// The home folder: empty until recorded, then put in front of every relative name as
// it is, with no separator added or removed. The cases run in this order.
#include "storage/file_manager.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(HomeFolder, NamesStayAsTheyAreBeforeItIsRecorded)
{
    EXPECT_EQ(CFileManager::MakeFullPath("\\data6\\b0101.dat"), "\\data6\\b0101.dat");
    EXPECT_EQ(CFileManager::MakeFullPath(""), "");
}

TEST(HomeFolder, IsTheCurrentFolderFollowedDirectlyByTheName)
{
    TempFolder folder;
    CFileManager::RecordHomeFolder();
    const std::string home = std::filesystem::current_path().string();
    EXPECT_EQ(CFileManager::MakeFullPath(""), home);
    EXPECT_EQ(CFileManager::MakeFullPath("\\data6\\b0101.dat"), home + "\\data6\\b0101.dat");

    // Recorded once: changing the current folder afterwards changes nothing.
    std::filesystem::create_directory("inner");
    std::filesystem::current_path("inner");
    EXPECT_EQ(CFileManager::MakeFullPath("\\x"), home + "\\x");
}

} // namespace
