// Localised strings: texts looked up by their English wording in a table loaded once from
// "en.txt" (or "jp.txt"); a text without a translation is shown as its key.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace clinic {

class Languages {
public:
    // The one instance, created and loaded on first use, never released.
    static Languages* curLanguages();

    // The translation of `key` if the table holds a non-empty one, otherwise `key` itself (the same
    // pointer). A returned translation stays valid for the life of the instance.
    const char* valueForString(const char* key);

    // Reads the text file for the platform's language (PlatformServices::currentLanguage) from the
    // resources and parses it.
    void initCurLanguage();

    int getLanguage() const { return m_language; }

    // Parses `"key" = "value";` entries (no escapes; a semicolon ends an entry; empty values and
    // entries without a separator are skipped; later keys win) into `table`. An entry longer than
    // kMaxEntryBytes is rejected whole with a log line.
    static void parseTable(const char* data, size_t size, std::map<std::string, std::string>& table);
    static constexpr size_t kMaxEntryBytes = 10240;

    // The file the given language number reads: "jp.txt" for 1, "en.txt" otherwise.
    static const char* fileForLanguage(int language);

    // An instance over a given table, without reading any file (tests, tools).
    explicit Languages(std::map<std::string, std::string> table) : m_table(std::move(table)) {}

private:
    Languages();

    int m_language = 0;
    std::map<std::string, std::string> m_table;
};

} // namespace clinic
