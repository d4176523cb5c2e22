/*
 * Chooses a language number from a process-wide override or, without one, from the locale
 * variables, which are read again at each call.
 */
#include "engine/platform/Language.h"

#include <atomic>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

namespace engine {

namespace {
std::atomic<int> g_override{-1};
}

void setLanguageOverride(int language) { g_override = language; }

int currentLanguage()
{
    // Zero is a real choice (English), so only negative values fall through to the environment.
    if (int chosen = g_override; chosen >= 0) return chosen;
    std::string locale;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        locale = value;
        // LANGUAGE is a list in order of preference ("ja:en").
        if (std::strcmp(name, "LANGUAGE") == 0) locale = locale.substr(0, locale.find(':'));
        // A LANGUAGE such as ":en" has an empty first entry; the search then goes on to LC_ALL.
        if (!locale.empty()) break;
    }
    static const struct { const char* prefix; int number; } kLanguages[] = {
        {"ja", 1}, {"zh", 2}, {"fr", 3}, {"it", 4}, {"de", 5}, {"es", 6}, {"ru", 7}, {"ko", 8},
    };
    // Only a whole language code counts: "ja", "ja_JP.UTF-8", "ja-JP", not "jam".
    for (const auto& language : kLanguages)
        if (locale.compare(0, 2, language.prefix) == 0 && (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2]))))
            return language.number;
    // "C", "en_US" and an environment with no locale set all end here.
    return 0;
}

} // namespace engine
