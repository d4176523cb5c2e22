#include "engine/platform/Language.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace engine {

int languageOfLocale(std::string_view locale)
{
    static const struct { const char* prefix; int number; } kLanguages[] = {
        {"ja", 1}, {"zh", 2}, {"fr", 3}, {"it", 4}, {"de", 5}, {"es", 6}, {"ru", 7}, {"ko", 8},
    };
    if (locale.size() < 2) return 0;
    // Only a whole language code counts: "ja", "ja_JP.UTF-8", "ja-JP", not "jam". Tags are
    // lower case by convention only.
    if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return 0;
    const char code[2] = {char(std::tolower(static_cast<unsigned char>(locale[0]))),
                          char(std::tolower(static_cast<unsigned char>(locale[1])))};
    for (const auto& language : kLanguages)
        if (code[0] == language.prefix[0] && code[1] == language.prefix[1]) return language.number;
    return 0;
}

int currentLanguage()
{
    std::string locale;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        locale = value;
        // LANGUAGE is a list in order of preference ("ja:en").
        if (std::strcmp(name, "LANGUAGE") == 0) locale = locale.substr(0, locale.find(':'));
        if (!locale.empty()) break;
    }
    return languageOfLocale(locale);
}

} // namespace engine
