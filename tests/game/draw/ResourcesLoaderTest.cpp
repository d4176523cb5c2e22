// The studio's catalogue: table sizes and entries, clamped palette lookups, pen and stamp lists,
// and the random colour that never repeats the previous one.
#include "game/draw/Singleton.h"
#include "game/draw/ResourcesLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace clinic::studio;

using engine::Rgb;
using clinic::studio::ResourcesLoader;

namespace {

// Reads the shared catalogue through one accessor and compares it with expected colours and names.
// The instance is the same for all the tests, so its remembered random colour carries over from
// one call to the next. The table tests spot-check entries by index, and the pen list test then
// ties the lists to those tables entry by entry. The random choice is tested twice: its arithmetic
// with given draws, and then the whole path over many calls.
ResourcesLoader& loader() { return *Singleton<ResourcesLoader>::instance(); }

::testing::AssertionResult sameColor(const char* what, int index, Rgb expected, Rgb actual)
{
    // The channels are bytes, so the failure text below converts them to int; streamed as they
    // are, they would print as characters.
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " " << index << ": expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << "), got ("
                                         << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ")";
}

} // namespace

TEST(ResourcesLoader, IsOneInstanceBuiltOnce)
{
    EXPECT_EQ(Singleton<ResourcesLoader>::instance(), Singleton<ResourcesLoader>::instance());
}

TEST(ResourcesLoader, TablesHoldTheirEntries)
{
    const ResourcesLoader& r = loader();
    // The size checks are fatal because the entries below are read by index up to 23 with no
    // bounds check.
    ASSERT_EQ(r.getUsedColors().size(), 24u);
    ASSERT_EQ(r.getDoubleColors().size(), 24u);

    struct Used { int index; Rgb color; };
    for (const Used& c : {Used{0, {0, 0, 0}}, Used{3, {196, 0, 0}}, Used{8, {78, 0, 255}},
                          Used{13, {133, 236, 255}}, Used{17, {0, 111, 29}}, Used{23, {228, 255, 0}}})
        EXPECT_TRUE(sameColor("used colour", c.index, c.color, r.getUsedColors()[c.index]));

    struct Pair { int index; Rgb outside, inside; };
    for (const Pair& p : {Pair{0, {0, 0, 0}, {255, 255, 255}}, Pair{6, {255, 252, 0}, {0, 120, 255}},
                          Pair{12, {3, 33, 100}, {0, 198, 255}}, Pair{21, {0, 0, 0}, {255, 222, 0}},
                          Pair{23, {162, 0, 255}, {228, 255, 0}}}) {
        EXPECT_TRUE(sameColor("outside colour", p.index, p.outside, r.getDoubleColors()[p.index].outside));
        EXPECT_TRUE(sameColor("inside colour", p.index, p.inside, r.getDoubleColors()[p.index].inside));
    }
    // A pair is six bytes, outside then inside.
    EXPECT_EQ(sizeof(clinic::studio::DoubleColor), 6u);
}

TEST(ResourcesLoader, UsedColorIndexIsClamped)
{
    const ResourcesLoader& r = loader();
    struct Case { int index; Rgb expected; };
    // Indices below 0 give the first colour and those above 23 the last. Index 24 tells clamping
    // from wrapping round, which would give black again.
    for (const Case& c : {Case{-1, {0, 0, 0}}, Case{-100, {0, 0, 0}}, Case{0, {0, 0, 0}}, Case{5, {255, 99, 161}},
                          Case{23, {228, 255, 0}}, Case{24, {228, 255, 0}}, Case{1000, {228, 255, 0}}})
        EXPECT_TRUE(sameColor("index", c.index, c.expected, r.getUsedColorAtIndex(c.index)));
}

TEST(ResourcesLoader, PenListsFollowThePalettesInOrder)
{
    const ResourcesLoader& r = loader();
    const auto& used = r.getUsedColors();
    ASSERT_EQ(r.getNormalPenFiles().size(), 24u);
    ASSERT_EQ(r.getLightPenFiles().size(), 24u);
    ASSERT_EQ(r.getChalkPenFiles().size(), 24u);
    ASSERT_EQ(r.getDoubleColorPenFiles().size(), 24u);
    // The lists run parallel to the palettes, so one index means the same colour in a palette and
    // in a pen list. A reordered table would break choices that are kept as indices.
    for (int i = 0; i < 24; ++i) {
        EXPECT_TRUE(sameColor("normal pen", i, used[i], r.getNormalPenFiles()[i].color));
        EXPECT_TRUE(sameColor("light pen", i, used[i], r.getLightPenFiles()[i].color));
        EXPECT_TRUE(sameColor("chalk pen", i, used[i], r.getChalkPenFiles()[i].color));
        EXPECT_TRUE(sameColor("double pen outside", i, r.getDoubleColors()[i].outside,
                              r.getDoubleColorPenFiles()[i].outsideColor));
        EXPECT_TRUE(sameColor("double pen inside", i, r.getDoubleColors()[i].inside,
                              r.getDoubleColorPenFiles()[i].insideColor));
    }
}

TEST(ResourcesLoader, StampsAreNamedOneToTwentyFour)
{
    const auto& stamps = loader().getStampFiles();
    ASSERT_EQ(stamps.size(), 24u);
    EXPECT_EQ(stamps.front().fileName, "stamp_1.png");
    // Index 9 gives number 10, with no leading zeros in the names. An alphabetical order, in which
    // stamp_10.png comes straight after stamp_1.png, would fail here.
    EXPECT_EQ(stamps[9].fileName, "stamp_10.png");
    EXPECT_EQ(stamps.back().fileName, "stamp_24.png");
}

TEST(ResourcesLoader, RandomIndexStepsPastThePreviousOne)
{
    struct Case { long draw; int previous; int expected; };
    // The draw is taken modulo 21, and a result equal to the previous index moves one on, wrapping
    // at the end. A draw of 41 after 20 gives 20, then 21, which wraps to 0. A draw of 5 after 3
    // stays 5. The largest draw, 2147483647, leaves 1, which differs from the previous 0 and is
    // kept.
    const Case cases[] = {
        {0, 0, 1},      // the first call after start: a draw of 0 meets the initial previous index
        {20, 20, 0},    // wraps round
        {41, 20, 0},    // 41 mod 21 = 20
        {5, 3, 5},
        {21, 3, 0},
        {2147483647L, 0, 2147483647L % 21},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResourcesLoader::nextRandomColorIndex(c.draw, c.previous), c.expected)
            << "draw " << c.draw << " after index " << c.previous;
}

TEST(ResourcesLoader, RandomColorNeverRepeatsAndStaysOnTheHueCircle)
{
    // Table C, in order.
    const Rgb circle[] = {
        {255, 218, 0}, {218, 255, 0}, {145, 255, 0}, {72, 255, 0}, {0, 255, 0}, {0, 255, 72}, {0, 255, 145},
        {0, 255, 218}, {0, 218, 255}, {0, 145, 255}, {0, 72, 255}, {0, 0, 255}, {72, 0, 255}, {145, 0, 255},
        {218, 0, 255}, {255, 0, 218}, {255, 0, 145}, {255, 0, 72}, {255, 0, 0}, {255, 72, 0}, {255, 145, 0},
    };
    // A fixed seed makes draws from this generator come out the same on each run, so a failure can
    // be repeated.
    srand48(12345);
    ResourcesLoader& r = loader();
    // The first colour just sets the starting point; comparisons begin with the next call.
    Rgb previous = r.randomColor();
    bool seen[21] = {};
    for (int i = 0; i < 2000; ++i) {
        const Rgb c = r.randomColor();
        const auto* hit = std::find(std::begin(circle), std::end(circle), c);
        // Has to be fatal: a colour outside the table leaves hit at the end, and the next line
        // would then write past seen.
        ASSERT_NE(hit, std::end(circle)) << "call " << i << " gave a colour outside the table";
        seen[hit - circle] = true;
        ASSERT_FALSE(c == previous) << "call " << i << " repeated colour " << (hit - circle);
        previous = c;
    }
    // With 2000 draws over 21 colours each comes up about 95 times on average, so a colour that
    // never appears points to the index calculation rather than to chance.
    EXPECT_EQ(std::count(std::begin(seen), std::end(seen), true), 21);
}
