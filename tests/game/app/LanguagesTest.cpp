// The string-table parser and lookups.
#include "game/app/Languages.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace clinic;

using clinic::Languages;

namespace {

using Table = std::map<std::string, std::string>;

// Starts from an empty map on each call, so no entry carries over from one case to the next. The
// length goes in explicitly, and the parser is held to that range of bytes.
Table parse(const std::string& text)
{
    Table table;
    Languages::parseTable(text.data(), text.size(), table);
    return table;
}

TEST(LanguagesParse, Cases)
{
    struct Case {
        const char* name;
        std::string input;
        Table expected;
    };
    // Expected tables are compared whole, so an extra entry fails a case just as a missing one
    // does. In `"Pen" = "Sti;ft";` the first semicolon ends the entry with `Sti`, and the leftover
    // `ft"` must not turn into an entry of its own.
    const std::vector<Case> cases = {
        {"plain entries", "\"Pen\" = \"Stift\";\n\"Stamp\" = \"Stempel\";", {{"Pen", "Stift"}, {"Stamp", "Stempel"}}},
        {"comments and blanks between entries", "// pens\n\n  \"Pen\" = \"Stift\";  /* x */ \n", {{"Pen", "Stift"}}},
        {"touching quotes have no separator", "\"Pen\"\"Stift\";\"Ink\" = \"Tinte\";", {{"Ink", "Tinte"}}},
        {"a semicolon cuts the value", "\"Pen\" = \"Sti;ft\";", {{"Pen", "Sti"}}},
        {"empty value is skipped", "\"Pen\" = \"\";", {}},
        {"later duplicate wins", "\"Pen\" = \"A\";\"Pen\" = \"B\";", {{"Pen", "B"}}},
        {"UTF-8 passes through", "\"Stamp\" = \"スタンプ\";", {{"Stamp", "スタンプ"}}},
        {"last entry without semicolon", "\"Pen\" = \"Stift\"", {{"Pen", "Stift"}}},
        {"value runs to the end of the entry", "\"Pen\" = \"Stift;", {{"Pen", "Stift"}}},
        {"key without closing quote", "\"Pen", {}},
        {"backslash is an ordinary byte", "\"a\\\" = \"b\\\";", {{"a\\", "b\\"}}},
        {"empty input", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.input), c.expected) << c.name << ": input [" << c.input << "]";
    }
}

// The value alone is 10 bytes over the limit, so the entry is too long however its quotes are
// counted. No shortened `Long` may appear, `Pen` behind it must still be read, and exactly one
// line is logged.
TEST(LanguagesParse, OverlongEntryIsRejectedWholeWithALogLine)
{
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const std::string longValue(Languages::kMaxEntryBytes + 10, 'x');
    const Table table = parse("\"Long\" = \"" + longValue + "\";\"Pen\" = \"Stift\";");
    // The sink holds a reference to the local `lines`, so it has to be replaced before the test
    // returns.
    engine::setLogSink({});
    EXPECT_EQ(table, (Table{{"Pen", "Stift"}}));
    ASSERT_EQ(lines.size(), 1u);
}

// `EXPECT_EQ` on two `const char*` compares addresses: the caller must get its own key pointer
// back, not a copy of the text. Only the found value is compared as text.
TEST(LanguagesLookup, MissingOrEmptyReturnsTheKeyPointer)
{
    Languages languages(Table{{"Pen", "Stift"}, {"Blank", ""}});
    const char* stamp = "Stamp";
    EXPECT_EQ(languages.valueForString(stamp), stamp);
    EXPECT_EQ(languages.valueForString(stamp), stamp); // the recorded empty entry changes nothing
    const char* blank = "Blank";
    EXPECT_EQ(languages.valueForString(blank), blank);
    EXPECT_STREQ(languages.valueForString("Pen"), "Stift");
}

TEST(LanguagesLookup, FileForLanguage)
{
    EXPECT_STREQ(Languages::fileForLanguage(0), "en.txt");
    EXPECT_STREQ(Languages::fileForLanguage(1), "jp.txt");
    EXPECT_STREQ(Languages::fileForLanguage(5), "en.txt");
}

} // namespace
