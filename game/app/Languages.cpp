/*
 * Loads one translation table when the shared instance is first asked for and answers lookups from
 * it. The constructor gets the language number from the platform, picks the file, reads it whole
 * and hands the bytes to the parser, which fills the map. If the file is not found or is empty,
 * the map stays empty and lookups return their keys.
 */
#include "game/app/Languages.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"
#include "game/app/PlatformServices.h"

#include <cstring>

namespace clinic {

Languages* Languages::curLanguages()
{
    static Languages* instance = new Languages();
    return instance;
}

Languages::Languages() { initCurLanguage(); }

const char* Languages::fileForLanguage(int language) { return language == 1 ? "jp.txt" : "en.txt"; }

void Languages::initCurLanguage()
{
    // The services must be installed before the first curLanguages() call: without them the number
    // is 0, "en.txt" is read, and nothing here reloads it later.
    m_language = PlatformServices::currentLanguage();
    auto* files = engine::FilePaths::instance();
    const std::string path = files->fullPathForFilename(fileForLanguage(m_language));
    if (path.empty()) return;
    const std::vector<uint8_t> data = files->getFileData(path);
    if (data.empty()) return;
    parseTable(reinterpret_cast<const char*>(data.data()), data.size(), m_table);
}

const char* Languages::valueForString(const char* key)
{
    // operator[] records a missing key with an empty text, which reads as "no translation".
    const std::string& value = m_table[key];
    return value.empty() ? key : value.c_str();
}

void Languages::parseTable(const char* data, size_t size, std::map<std::string, std::string>& table)
{
    const char* const end = data + size;
    const char* p = data;
    while (p < end) {
        const char* start = static_cast<const char*>(memchr(p, '"', end - p));
        if (!start) break;
        const char* stop = static_cast<const char*>(memchr(start, ';', end - start));
        if (!stop) stop = end;
        // The cursor moves past the semicolon before any check, so each continue below resumes at
        // the next entry.
        p = stop < end ? stop + 1 : end;

        if (static_cast<size_t>(stop - start) > kMaxEntryBytes) {
            engine::log("Languages: entry of %zu bytes skipped (limit %zu)", static_cast<size_t>(stop - start),
                        kMaxEntryBytes);
            continue;
        }

        // Fields between quotes: key, separator, value.
        const char* keyBegin = start + 1;
        const char* keyEnd = static_cast<const char*>(memchr(keyBegin, '"', stop - keyBegin));
        if (!keyEnd) continue;
        const char* separatorEnd = static_cast<const char*>(memchr(keyEnd + 1, '"', stop - (keyEnd + 1)));
        if (!separatorEnd || separatorEnd == keyEnd + 1) continue;
        const char* valueBegin = separatorEnd + 1;
        const char* valueEnd = static_cast<const char*>(memchr(valueBegin, '"', stop - valueBegin));
        // A value without a closing quote runs to the semicolon: "a" = "x;y"; stores x under a,
        // and the leftover y" yields no key and is skipped.
        if (!valueEnd) valueEnd = stop;
        if (valueEnd == valueBegin) continue;

        table[std::string(keyBegin, keyEnd)] = std::string(valueBegin, valueEnd);
    }
}

} // namespace clinic
