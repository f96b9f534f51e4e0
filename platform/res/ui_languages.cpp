/*
 * Turns the environment's locale settings into an ordered list of language identifiers and picks
 * the best match among the languages a resource exists in. UiLanguagesOf reads the variables
 * through a lookup function and has LanguageOfLocale translate each entry by the two tables;
 * UiLanguages keeps the result for the real environment. BestLanguage works on plain lists and
 * adds its own English and neutral fallbacks, so an empty preference list is fine.
 */
#include "res/ui_languages.h"

#include "win32.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace platform::res {

namespace {

struct KnownLanguage {
    std::string_view code;      // ISO 639-1
    WORD primary;
};

// The languages whose identifiers the layer knows: those the album's resources may be
// tagged with.
constexpr KnownLanguage kLanguages[] = {
    {"de", LANG_GERMAN},  {"en", LANG_ENGLISH},    {"es", LANG_SPANISH}, {"fr", LANG_FRENCH},
    {"it", LANG_ITALIAN}, {"nl", LANG_DUTCH},      {"pl", LANG_POLISH},  {"pt", LANG_PORTUGUESE},
    {"sv", LANG_SWEDISH}, {"tr", LANG_TURKISH},    {"uk", LANG_UKRAINIAN},
};

struct KnownRegion {
    WORD primary;
    std::string_view region;    // ISO 3166
    WORD sub;
};

// Both the language and the region must match a row; other pairs, such as "de_AT", keep the
// neutral sublanguage.
constexpr KnownRegion kRegions[] = {
    {LANG_ENGLISH, "US", SUBLANG_ENGLISH_US},
    {LANG_ENGLISH, "GB", SUBLANG_ENGLISH_UK},
    {LANG_PORTUGUESE, "BR", SUBLANG_PORTUGUESE_BRAZILIAN},
    {LANG_PORTUGUESE, "PT", SUBLANG_PORTUGUESE},
};

// "de_AT.UTF-8@euro" → German; the region's sublanguage where the layer knows it.
bool LanguageOfLocale(std::string_view locale, LANGID &language)
{
    // Cuts encoding and modifier first: "pt_BR.UTF-8" leaves "pt_BR", then code "pt" and region
    // "BR".
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view code = locale.substr(0, locale.find('_'));
    // Without an underscore the code is the whole string, and a substr starting one past its end
    // would throw.
    const std::string_view region =
        code.size() < locale.size() ? locale.substr(code.size() + 1) : std::string_view();
    const auto known = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                    [code](const KnownLanguage &k) { return k.code == code; });
    if (known == std::end(kLanguages))
        return false;
    WORD sub = SUBLANG_NEUTRAL;
    for (const KnownRegion &r : kRegions)
        if (r.primary == known->primary && r.region == region)
            sub = r.sub;
    language = MAKELANGID(known->primary, sub);
    return true;
}

bool IsCLocale(std::string_view locale)
{
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

} // namespace

std::vector<LANGID> UiLanguagesOf(const EnvironmentLookup &environment)
{
    // Views the string the lookup returned, which must therefore stay valid through the later
    // LANGUAGE lookup.
    std::string_view locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = environment(name);
        // A variable set to an empty string counts as unset, so the next one is tried.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    std::vector<LANGID> languages;
    // Returns before LANGUAGE is read, so a C locale ignores that list.
    if (locale.empty() || IsCLocale(locale))
        return languages;
    auto add = [&languages](std::string_view entry) {
        LANGID language = 0;
        if (LanguageOfLocale(entry, language) &&
            std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.push_back(language);
    };
    // With LANGUAGE "fr:de" and locale "de_AT.UTF-8" the result is French, German: the locale,
    // added last, gives plain German again and is dropped as a duplicate. Empty items, as in
    // "fr::de", match no code and add nothing.
    if (const char *list = environment("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    add(locale);
    return languages;
}

const std::vector<LANGID> &UiLanguages()
{
    // Built on the first call; later changes to the environment have no effect.
    static const std::vector<LANGID> languages = UiLanguagesOf([](const char *name) { return std::getenv(name); });
    return languages;
}

std::size_t BestLanguage(const std::vector<LANGID> &available, const std::vector<LANGID> &preferred)
{
    std::vector<LANGID> wanted = preferred;
    wanted.push_back(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    for (const LANGID language : wanted) {
        const WORD primary = PRIMARYLANGID(language);
        const LANGID withoutRegion = MAKELANGID(primary, SUBLANG_NEUTRAL);
        // Tries all three degrees of closeness for one language before moving to the next. For
        // preferred Portuguese (Brazil) and available {English US, Portuguese (Portugal)}, the
        // third pass returns index 1, ahead of the exact English match.
        for (int closeness = 0; closeness < 3; ++closeness)
            for (std::size_t i = 0; i < available.size(); ++i) {
                const LANGID a = available[i];
                if ((closeness == 0 && a == language) || (closeness == 1 && a == withoutRegion) ||
                    (closeness == 2 && PRIMARYLANGID(a) == primary))
                    return i;
            }
    }
    const auto neutral = std::find(available.begin(), available.end(), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    return neutral == available.end() ? 0 : static_cast<std::size_t>(neutral - available.begin());
}

} // namespace platform::res
