// The user's interface languages, in the order the user prefers them, read from the
// locale settings of the environment as gettext reads them: the locale is the first set
// of LC_ALL, LC_MESSAGES and LANG; unless it is C or POSIX, the LANGUAGE list comes
// first. "de_AT.UTF-8" gives German (Austria); a language the layer has no identifier
// for is left out.
#pragma once

#include "api/types.h"

#include <functional>
#include <vector>

namespace platform::res {

using EnvironmentLookup = std::function<const char *(const char *name)>;

std::vector<LANGID> UiLanguagesOf(const EnvironmentLookup &environment);
// This process's, read once.
const std::vector<LANGID> &UiLanguages();

// Of the languages a resource exists in, the one to use: for each preferred language the
// same language and region, else the language without a region, else the language in any
// region; then English (United States), any English, language-neutral, the first one.
// `available` must not be empty.
std::size_t BestLanguage(const std::vector<LANGID> &available, const std::vector<LANGID> &preferred);

} // namespace platform::res
