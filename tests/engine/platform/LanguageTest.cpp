// The language from the locale environment, and the host's override.
#include "engine/platform/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The position in this array ties the names to m_saved and to the values array built for each
// case, so all three must keep the same order.
const char* const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

class LanguageTest : public testing::Test {
protected:
    // Clears the variables so the locale of the machine running the tests cannot decide a result.
    // The optional keeps unset apart from set but empty, and TearDown restores either state.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            const char* value = std::getenv(kVariables[i]);
            m_saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kVariables[i]);
        }
    }
    void TearDown() override
    {
        engine::setLanguageOverride(-1);
        for (int i = 0; i < 4; ++i) {
            if (m_saved[i]) setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
    }
    std::optional<std::string> m_saved[4];
};

TEST_F(LanguageTest, FollowsTheLocaleVariablesInOrder)
{
    // LANGUAGE outranks LC_ALL, then LC_MESSAGES, then LANG. LANGUAGE is a list whose first entry
    // decides: "en:ja" gives 0 even though LANG alone would give 1.
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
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
            // Every case sets or unsets all four variables, so nothing is left over from the row
            // before.
            if (values[i]) setenv(kVariables[i], values[i], 1);
            else unsetenv(kVariables[i]);
        }
        EXPECT_EQ(engine::currentLanguage(), c.expected)
            << "LANGUAGE=" << (c.language ? c.language : "-") << " LC_ALL=" << (c.lcAll ? c.lcAll : "-")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "-") << " LANG=" << (c.lang ? c.lang : "-");
    }
}

TEST_F(LanguageTest, TheHostsChoiceWinsUntilCleared)
{
    // Each override differs from what the environment would give: 0 against a LANG that means 1,
    // then 1 with nothing set, which means 0. Since 0 is a real choice, -1 is the value that
    // clears it, and the last check falls back to the environment's 0.
    setenv("LANG", "ja_JP.UTF-8", 1);
    engine::setLanguageOverride(0);
    EXPECT_EQ(engine::currentLanguage(), 0);
    unsetenv("LANG");
    engine::setLanguageOverride(1);
    EXPECT_EQ(engine::currentLanguage(), 1);
    engine::setLanguageOverride(-1);
    EXPECT_EQ(engine::currentLanguage(), 0);
}

} // namespace
