// The pocket-clinic command line: every option, its defaults, and the mistakes it refuses.
#include "hosts/common/HostOptions.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace pocketclinic::host;

namespace {

// Splits on white space only and knows no quotes, so a table row cannot hold an argument with a
// space in it. An empty line gives no words, which is how the defaults are tested.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The options as one line, for comparing; "error: ..." when refused.
std::string summary(const std::string& line)
{
    std::string error;
    // An empty optional means the line was refused, and the text then comes from error. Both
    // outcomes become one string, so a single table can hold good lines and mistakes.
    std::optional<HostOptions> o = parseHostOptions(words(line), &error);
    if (!o) return "error: " + error;
    std::ostringstream out;
    // Mode and size are printed for each accepted line. The parts after them appear only when they
    // differ from the value that stands for "not given", so an option that changes without being
    // asked for shows up as extra text.
    out << (o->headless ? "headless" : "window") << " " << o->width << "x" << o->height;
    if (!o->dataDir.empty()) out << " data=" << o->dataDir;
    // The seed is an optional, so a seed of 0 would still be printed, unlike a test against zero.
    if (o->seed) out << " seed=" << *o->seed;
    if (!o->scriptFile.empty()) out << " script=" << o->scriptFile;
    if (!o->shotsDir.empty()) out << " shots=" << o->shotsDir;
    // A negative count means no limit was given. Zero is a real value: "--frames 0" prints
    // "frames=0".
    if (o->frames >= 0) out << " frames=" << o->frames;
    if (o->strictAssets) out << " strict";
    // Only the two other answers are printed, so "--album ok" gives the same line as no --album at
    // all.
    if (o->album == AlbumAnswer::Fail) out << " album=fail";
    if (o->album == AlbumAnswer::Silent) out << " album=silent";
    if (o->monkeyEvents >= 0) out << " monkey=" << o->monkeyEvents;
    if (!o->monkeyRecord.empty()) out << " record=" << o->monkeyRecord;
    if (!o->monkeyGuides.empty()) out << " guides=" << o->monkeyGuides;
    // Printed only when it is not the default of 5 seconds, a number a double holds exactly, so
    // the plain comparison is sound. A row with "--watchdog 5" would look like one without the
    // option.
    if (o->watchdogSeconds != 5.0) out << " watchdog=" << o->watchdogSeconds;
    if (o->monkeyStuckEvents != 1000) out << " stuck=" << o->monkeyStuckEvents;
    if (o->demo) out << " demo";
    if (!o->selftestShot.empty()) out << " selftest-shot=" << o->selftestShot;
    if (!o->assetsDir.empty()) out << " assets=" << o->assetsDir;
    if (!o->language.empty()) out << " lang=" << o->language;
    if (o->fullscreen) out << " fullscreen";
    if (o->kiosk) out << " kiosk";
    return out.str();
}

TEST(HostOptions, ParsesEachOptionAndRefusesMistakes)
{
    // The rows sit on both sides of each limit where there is one: 4294967295, the largest 32-bit
    // value, is accepted as a seed, and 4294967296 is refused. An expected text that begins with
    // "error: " marks a line that must be refused.
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"", "window 720x1280"},
        {"--headless", "headless 720x1280"},
        {"--size 640x960", "window 640x960"},
        {"--size 1536X2048 --headless", "headless 1536x2048"},
        {"--headless --data /tmp/d --seed 42 --script s.play --shots out --frames 100 --strict-assets",
         "headless 720x1280 data=/tmp/d seed=42 script=s.play shots=out frames=100 strict"},
        {"--headless --album fail", "headless 720x1280 album=fail"},
        {"--headless --album silent", "headless 720x1280 album=silent"},
        {"--headless --album ok", "headless 720x1280"},
        {"--demo --frames 0", "window 720x1280 frames=0 demo"},
        {"--seed 4294967295", "window 720x1280 seed=4294967295"},
        {"--selftest-shot a.png", "window 720x1280 selftest-shot=a.png"},
        {"--assets /opt/pc --lang ja --fullscreen --kiosk", "window 720x1280 assets=/opt/pc lang=ja fullscreen kiosk"},
        {"--headless --lang en", "headless 720x1280 lang=en"},
        // mistakes
        {"--size 640", "error: --size wants WxH"},
        {"--size 0x960", "error: --size wants WxH"},
        {"--size 640x-1", "error: --size wants WxH"},
        {"--size 99999x10", "error: --size wants WxH"},
        {"--size 640x960x2", "error: --size wants WxH"},
        {"--size", "error: --size needs a value"},
        {"--seed -1", "error: --seed wants a non-negative 32-bit integer"},
        {"--seed 4294967296", "error: --seed wants"},
        {"--seed 12abc", "error: --seed wants"},
        {"--frames -5", "error: --frames wants a non-negative integer"},
        {"--headless --album maybe", "error: --album wants ok, fail or silent"},
        {"--script s.play", "error: --script needs --headless"},
        {"--shots out", "error: --shots needs --headless"},
        {"--album fail", "error: --album needs --headless"},
        {"--lang jp", "error: --lang wants en or ja, not 'jp'"},
        {"--lang", "error: --lang needs a value"},
        {"--selftest-exit-answer quit", "error: unknown option '--selftest-exit-answer'"},
        {"--headless --monkey 500 --monkey-record m.play --monkey-guides g --watchdog 2.5",
         "headless 720x1280 monkey=500 record=m.play guides=g watchdog=2.5"},
        {"--headless --monkey 0", "headless 720x1280 monkey=0"},
        {"--headless --monkey -3", "error: --monkey wants a number of events"},
        {"--headless --monkey many", "error: --monkey wants a number of events"},
        {"--headless --watchdog 0", "error: --watchdog wants seconds"},
        {"--headless --monkey 50 --monkey-stuck 20", "headless 720x1280 monkey=50 stuck=20"},
        {"--headless --monkey-stuck 0", "error: --monkey-stuck wants a number of events"},
        {"--headless --watchdog nan", "error: --watchdog wants seconds"},
        {"--headless --monkey-record", "error: --monkey-record needs a value"},
        {"--monkey 10", "error: --monkey needs --headless"},
        {"game.play", "error: unknown option 'game.play'"},
    };
    for (const auto& c : cases) {
        std::string actual = summary(c.line);
        std::string expected = c.expected;
        // An error row needs to give only the start of the message: "error: --seed wants" matches
        // the longer text that the "--seed -1" row spells out. If the line is accepted by mistake,
        // the summary starts with "window" or "headless" and the comparison fails.
        if (expected.rfind("error: ", 0) == 0)
            EXPECT_EQ(actual.substr(0, expected.size()), expected) << "command line: " << c.line;
        else
            EXPECT_EQ(actual, expected) << "command line: " << c.line;
    }
}

// summary() does not print these two flags, so they are tested apart from the table. Both come
// back as parsed options and not as a refusal, which leaves it to the caller to act on them.
TEST(HostOptions, HelpAndVersion)
{
    std::string error;
    EXPECT_TRUE(parseHostOptions({"--help"}, &error)->help);
    EXPECT_TRUE(parseHostOptions({"--version"}, &error)->version);
    // One option found in the usage text stands for the rest; the table above does not look at
    // that text.
    EXPECT_NE(std::string(hostUsage()).find("--strict-assets"), std::string::npos);
}

} // namespace
