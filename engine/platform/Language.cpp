#include "engine/platform/Language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace engine {

int currentLanguage()
{
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = std::getenv(name);
        if (locale && *locale) break;
    }
    if (!locale) return 0;
    static const struct { const char* prefix; int number; } kLanguages[] = {
        {"zh", 2}, {"fr", 3}, {"it", 4}, {"de", 5}, {"es", 6}, {"ru", 7}, {"ko", 8},
    };
    for (const auto& language : kLanguages)
        if (std::strncmp(locale, language.prefix, 2) == 0) return language.number;
    return 0;
}

} // namespace engine
