// The build embeds the files of a resource script under its names and types.
#include "win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(LPCSTR name, LPCSTR type)
{
    HRSRC resource = FindResourceA(GetModuleHandleA(nullptr), name, type);
    if (!resource)
        return "(not found)";
    const auto *bytes = static_cast<const char *>(LockResource(LoadResource(nullptr, resource)));
    return std::string(bytes, SizeofResource(nullptr, resource));
}

TEST(EmbeddedScriptTest, FindsTheScriptsFilesByNameAndOrdinal)
{
    EXPECT_EQ(Text("Greeting", "TEXT"), "Hello from the script.\n");
    EXPECT_EQ(Text(MAKEINTRESOURCE(7), "TEXT"), "7");
    EXPECT_EQ(Text("Seven", "TEXT"), "(not found)");
}

} // namespace
