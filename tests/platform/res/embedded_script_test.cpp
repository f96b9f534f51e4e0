// The build embeds the files of a resource script under its names and types.
#include "win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// The user's languages are read once per process (and each test runs in its own).
void UseLocale(const char *locale)
{
    setenv("LC_ALL", locale, 1);
    unsetenv("LANGUAGE");
}

TEST(EmbeddedScriptTest, FindsTheScriptsFilesByNameAndOrdinal)
{
    UseLocale("C.UTF-8");
    EXPECT_EQ(Text("Greeting", "TEXT"), "Hello from the script.\n");
    EXPECT_EQ(Text(MAKEINTRESOURCE(7), "TEXT"), "7");
    EXPECT_EQ(Text("Seven", "TEXT"), "(not found)");
}

TEST(EmbeddedScriptTest, FindsTheVersionInTheUsersLanguage)
{
    UseLocale("de_AT.UTF-8");
    EXPECT_EQ(Text("Greeting", "TEXT"), "Hallo aus dem Skript.\n");
    EXPECT_EQ(Text(MAKEINTRESOURCE(7), "TEXT"), "7");
}

TEST(EmbeddedScriptTest, FallsBackToEnglishForAnotherLanguage)
{
    UseLocale("fi_FI.UTF-8");
    EXPECT_EQ(Text("Greeting", "TEXT"), "Hello from the script.\n");
}

} // namespace
