// Choosing a resource's language: the user's languages read from the locale settings as
// gettext reads them, and the closest version among those a resource exists in.
#include "win32.h"

#include "res/resource_table.h"
#include "res/ui_languages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using platform::res::BestLanguage;
using platform::res::ResourceKey;
using platform::res::ResourceTable;
using platform::res::UiLanguagesOf;

// MAKELANGID puts the sublanguage above the ten bits of the language, so kEnglishUk is 2 << 10 | 9
// = 0x0809. With SUBLANG_NEUTRAL an identifier names the language and no region.
constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_NEUTRAL);
constexpr LANGID kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_NEUTRAL);
constexpr LANGID kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kEnglishUk = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);
constexpr LANGID kPortugueseBrazil = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN);
constexpr LANGID kPortugal = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE);
constexpr LANGID kPortuguese = MAKELANGID(LANG_PORTUGUESE, SUBLANG_NEUTRAL);
constexpr LANGID kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

TEST(UiLanguagesTest, ReadsTheLocaleSettingsAsGettextDoes)
{
    struct Case {
        const char *what;
        std::map<std::string, std::string> environment;
        // In order of preference, the first being the most wanted; empty when the settings name no
        // language the layer knows.
        std::vector<LANGID> expected;
    };
    // In the LANGUAGE row fi is dropped, fr_FR, de and pt follow in their order, and German
    // appears once although LANG names it too. A region without a sublanguage is cut off, so de_AT
    // gives plain German, while pt_BR keeps its region.
    const Case cases[] = {
        {"nothing set", {}, {}},
        {"LANG with codeset", {{"LANG", "de_DE.UTF-8"}}, {kGerman}},
        {"a region the layer has no sublanguage for", {{"LANG", "de_AT@euro"}}, {kGerman}},
        {"a region it knows", {{"LANG", "pt_BR.UTF-8"}}, {kPortugueseBrazil}},
        {"LC_MESSAGES over LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {kFrench}},
        {"LC_ALL over both", {{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "en_GB.UTF-8"}}, {kEnglishUk}},
        {"an empty LC_ALL does not count", {{"LC_ALL", ""}, {"LANG", "fr_CA.UTF-8"}}, {kFrench}},
        {"LANGUAGE first, unknown ones left out, no repeats",
         {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fi:fr_FR:de:pt"}}, {kFrench, kGerman, kPortuguese}},
        {"LANGUAGE ignored in the C locale", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {"POSIX", {{"LC_ALL", "POSIX"}}, {}},
        {"an unknown language", {{"LANG", "fi_FI.UTF-8"}}, {}},
    };
    for (const Case &c : cases) {
        // Stands in for getenv, so the test leaves the process's environment alone. It keeps unset
        // (null) apart from set but empty, which the row with the empty LC_ALL needs. The returned
        // pointer stays valid because the map outlives the call.
        const auto lookup = [&c](const char *name) -> const char * {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(UiLanguagesOf(lookup), c.expected) << c.what;
    }
}

TEST(UiLanguagesTest, PicksTheClosestVersionElseEnglish)
{
    struct Case {
        const char *what;
        std::vector<LANGID> available;
        std::vector<LANGID> preferred;
        // An index into available, not a language.
        std::size_t expected;
    };
    // Nearly every row expects an index other than 0, so simply taking the first version would
    // fail; only the row with a single version expects 0. The Portugal row shows that another
    // region of the wanted language beats English, and the row before it that an exact match beats
    // the regionless version listed earlier.
    const Case cases[] = {
        {"the preferred language", {kEnglishUs, kGerman, kFrench}, {kFrench}, 2},
        {"a region finds the language without one",
         {kEnglishUs, kGerman}, {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)}, 1},
        {"the same language and region first", {kPortuguese, kPortugueseBrazil}, {kPortugueseBrazil}, 1},
        {"else the language in another region", {kEnglishUs, kPortugueseBrazil}, {kPortugal}, 1},
        {"the first preferred language that exists", {kEnglishUs, kGerman, kFrench}, {kPortuguese, kGerman, kFrench}, 1},
        {"no preferred version: English (United States)", {kGerman, kEnglishUs, kFrench}, {kPortuguese}, 1},
        {"no preference at all: English", {kGerman, kEnglishUs}, {}, 1},
        {"British English finds American English", {kGerman, kEnglishUs}, {kEnglishUk}, 1},
        {"no English: the neutral one", {kGerman, kNeutral}, {kFrench}, 1},
        {"one version: that one", {kGerman}, {kFrench}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BestLanguage(c.available, c.preferred), c.expected) << c.what;
}

// Two resources of the same type and name stay side by side when their languages differ. Add takes
// the type first and Find the name first; both are ResourceKey, so the compiler does not notice
// swapped arguments.
TEST(UiLanguagesTest, TheTableFindsTheVersionInTheUsersLanguage)
{
    ResourceTable table;
    const auto bitmap = ResourceKey::Ordinal(2);
    table.Add(bitmap, ResourceKey::Name("Hint"), {'e', 'n'}, kEnglishUs);
    table.Add(bitmap, ResourceKey::Name("Hint"), {'d', 'e'}, kGerman);
    table.Add(bitmap, ResourceKey::Name("Other"), {'x'}, kEnglishUs);
    DWORD error = 0;
    // Found in two loose steps: the name matches without regard to case, and German with a region
    // matches the version stored without one.
    const auto *german = table.Find(ResourceKey::Name("hint"), bitmap, error, {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)});
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->built, (std::vector<BYTE>{'d', 'e'}));
    // There is no French version, so the English (United States) one is returned.
    const auto *english = table.Find(ResourceKey::Name("hint"), bitmap, error, {kFrench});
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->built, (std::vector<BYTE>{'e', 'n'}));
    EXPECT_EQ(table.Find(ResourceKey::Name("Other"), bitmap, error, {kGerman})->built, std::vector<BYTE>{'x'});
    // The language plays no part in a failure: an unknown name gives null and sets error, while
    // Other above was found for a German user though it exists only in English.
    EXPECT_EQ(table.Find(ResourceKey::Name("None"), bitmap, error, {kGerman}), nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

} // namespace
