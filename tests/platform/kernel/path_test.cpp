// File names in the calls: the program's own backslashes are separators, a backslash
// in the name of the folder the system gave is a character of that name.
#include "support/temp_folder.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(KernelPaths, ABackslashInTheCurrentFoldersNameIsKept)
{
    TempFolder folder;
    const fs::path home = folder.Path() / "Tom\\Album";
    fs::create_directories(home / "data6");
    fs::current_path(home);
    const std::string current = fs::current_path().string();
    {
        std::FILE *file = std::fopen("data6/s0101.dat", "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }

    for (const std::string &name : {current + "\\data6\\s0101.dat", std::string("data6\\s0101.dat"),
                                    current + "/data6/s0101.dat"}) {
        SCOPED_TRACE(name);
        const HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        EXPECT_EQ(GetFileAttributesA(name.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    }
    EXPECT_TRUE(CreateDirectoryA((current + "\\save6").c_str(), nullptr));
    EXPECT_TRUE(fs::is_directory(home / "save6"));
    EXPECT_NE(GetFileAttributesA((current + "\\save6").c_str()), INVALID_FILE_ATTRIBUTES);
    // The folder's name is not split at its backslash.
    EXPECT_FALSE(fs::exists(folder.Path() / "Tom"));
}

} // namespace
