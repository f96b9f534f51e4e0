// Full paths as the system writes them: the home folder as it was given, the program's
// own names with the system's separator.
#include "storage/file_manager.h"
#include "storage/system_path.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

TEST(SystemPath, OnlyTheProgramsOwnNamesGetTheSystemsSeparator)
{
    TempFolder folder;
    std::filesystem::create_directories("Tom\\Album");
    std::filesystem::current_path("Tom\\Album");
    CFileManager::RecordHomeFolder();
    const std::string home = CFileManager::MakeFullPath("");
    ASSERT_NE(home.find('\\'), std::string::npos);

    // The program's names written with the system's separator ('/' here, '\\' on Windows).
    const auto withSeparator = [](std::string name) {
        std::replace(name.begin(), name.end(), '/', static_cast<char>(std::filesystem::path::preferred_separator));
        return name;
    };
    struct Case {
        std::string name;
        std::string expected;
    };
    for (const Case &c : {Case{home + "\\data6\\s0101.dat", home + withSeparator("/data6/s0101.dat")},
                          Case{home + "\\save6\\page01.sav.tmp", home + withSeparator("/save6/page01.sav.tmp")},
                          Case{home, home},
                          Case{"\\data6\\s0101.dat", withSeparator("/data6/s0101.dat")},
                          Case{"save6\\page01.sav", withSeparator("save6/page01.sav")}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemPathName(c.name), c.expected);
    }
}

} // namespace
