// The device's current language as the engine numbers it.
#pragma once

namespace engine {

// English 0 (also for any language without a number), Japanese 1, Chinese 2, French 3, Italian 4,
// German 5, Spanish 6, Russian 7, Korean 8. An override set by the host wins; otherwise the first
// of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that is set and not empty decides.
int currentLanguage();

// A host's choice of language (e.g. a --lang option), or -1 to follow the environment again.
void setLanguageOverride(int language);

} // namespace engine
