// Languages as the game numbers them, and the one the locale environment names.
#pragma once

#include <string_view>

namespace engine {

inline constexpr int kEnglish = 0;
inline constexpr int kJapanese = 1;

// English 0 (also for any language without a number), Japanese 1, Chinese 2, French 3, Italian 4,
// German 5, Spanish 6, Russian 7, Korean 8, for a locale or language tag: "ja", "ja_JP.UTF-8" and
// "ja-JP" are Japanese, "jam" is not.
int languageOfLocale(std::string_view locale);

// The language of the first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that is
// set and not empty; English without any. What a host without a platform language of its own
// (desktop, headless) answers the game with.
int currentLanguage();

} // namespace engine
