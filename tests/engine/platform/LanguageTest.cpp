// The language from a locale name and from the locale environment.
#include "engine/platform/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Checks which language number comes out of a locale, first through these four environment
// variables and then from a bare name. The order here is shared by index with the saved values and
// with the values array in the table test, so all three must change together.
const char* const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

class LanguageTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            const char* value = std::getenv(kVariables[i]);
            // An empty optional records "unset", so TearDown can remove the variable rather than
            // leave it empty.
            m_saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kVariables[i]);
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i) {
            if (m_saved[i]) setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
    }
    std::optional<std::string> m_saved[4];
};

TEST_F(LanguageTest, FollowsTheLocaleVariablesInOrder)
{
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        // 0 is both English and the fallback for anything unrecognised. The "en:ja" row still
        // proves that LANGUAGE decides, because its LANG alone would give 1.
        int expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 0},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", 1},
        {nullptr, nullptr, nullptr, "ja", 1},
        {nullptr, nullptr, nullptr, "C.UTF-8", 0},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", 0},
        {nullptr, nullptr, nullptr, "de_DE", 5},
        {nullptr, nullptr, nullptr, "jam_JM", 0},          // a different language that starts alike
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", 1},
        {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", 0},
        {"ja:en", "en_US.UTF-8", nullptr, "en_US.UTF-8", 1},
        {"en:ja", nullptr, nullptr, "ja_JP.UTF-8", 0},
        {"", "", "", "ja_JP.UTF-8", 1},                     // empty counts as unset
        {":ja", nullptr, nullptr, "ja_JP.UTF-8", 1},       // an empty first entry says nothing
    };
    for (const Case& c : cases) {
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 4; ++i) {
            if (values[i]) setenv(kVariables[i], values[i], 1);
            else unsetenv(kVariables[i]);
        }
        EXPECT_EQ(engine::currentLanguage(), c.expected)
            << "LANGUAGE=" << (c.language ? c.language : "-") << " LC_ALL=" << (c.lcAll ? c.lcAll : "-")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "-") << " LANG=" << (c.lang ? c.lang : "-");
    }
}

TEST(LanguageOfLocale, TagsAndLocaleNames)
{
    // The Java side hands over language tags; the environment has locale names.
    const struct {
        const char* locale;
        // "j" and "jam" give 0 because the whole language part has to match, while "JA-jp" gives 1
        // because case is ignored.
        int expected;
    } cases[] = {
        {"ja", 1}, {"ja-JP", 1}, {"ja_JP.UTF-8", 1}, {"zh-Hant-TW", 2}, {"fr-CA", 3}, {"it", 4}, {"de-AT", 5},
        {"es-419", 6}, {"ru", 7}, {"ko-KR", 8}, {"en-GB", 0}, {"", 0}, {"j", 0}, {"jam", 0}, {"JA-jp", 1}, {"und", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::languageOfLocale(c.locale), c.expected) << "locale \"" << c.locale << '"';
}

} // namespace
