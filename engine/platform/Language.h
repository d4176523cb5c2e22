// The device's current language as the engine numbers it.
#pragma once

namespace engine {

// English 0 (also for any language without a number), Chinese 2, French 3, Italian 4, German 5,
// Spanish 6, Russian 7, Korean 8. Read from the locale environment (LC_ALL, LC_MESSAGES, LANG).
int currentLanguage();

} // namespace engine
