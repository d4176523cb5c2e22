// Comparing two frames' quads: what a change damages, what it must not, and how damage of older
// frames adds up for buffers that are more than one frame old.
#include "engine/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::FrameDamage;
using engine::PixelRect;

namespace {

struct Q {
    uint64_t key;
    PixelRect box;
};

constexpr int kW = 100, kH = 200;
const PixelRect kWindow{0, 0, kW, kH};

std::string show(const std::vector<PixelRect>& rects)
{
    std::string s = "{";
    for (const PixelRect& r : rects)
        s += " [" + std::to_string(r.x0) + "," + std::to_string(r.y0) + " " + std::to_string(r.x1) + "," +
             std::to_string(r.y1) + ")";
    return s + " }";
}

void frame(FrameDamage& d, const std::vector<Q>& quads)
{
    d.beginFrame(kW, kH);
    for (const Q& q : quads) d.addQuad(q.key, q.box);
}

// A background, two sprites that overlap it and a third far away.
const Q kBg{1, {0, 0, kW, kH}};
const Q kA{2, {10, 10, 20, 20}};
const Q kB{3, {15, 15, 30, 30}};
const Q kC{4, {70, 150, 80, 160}};

TEST(FrameDamage, DamageIsWhatDiffersInOrder)
{
    struct Case {
        const char* name;
        std::vector<Q> before, after;
        std::vector<PixelRect> damage;
    };
    const Q movedA{5, {40, 40, 50, 50}};
    const Case cases[] = {
        {"nothing changed", {kBg, kA, kB, kC}, {kBg, kA, kB, kC}, {}},
        {"a quad moved: where it was and where it is", {kBg, kA, kC}, {kBg, movedA, kC},
         {{10, 10, 20, 20}, {40, 40, 50, 50}}},
        {"a quad came in the middle", {kBg, kA, kC}, {kBg, kA, kB, kC}, {{15, 15, 30, 30}}},
        {"a quad went", {kBg, kA, kB, kC}, {kBg, kB, kC}, {{10, 10, 20, 20}}},
        // Where they overlap, the one that moved in the order is on top in one frame only.
        {"two quads swapped in z-order: the one that moved", {kBg, kA, kB, kC}, {kBg, kB, kA, kC}, {{15, 15, 30, 30}}},
        {"the last quad went", {kBg, kA, kC}, {kBg, kA}, {{70, 150, 80, 160}}},
        {"changes far apart stay apart", {kBg, kA, kC}, {kBg, movedA, Q{6, kC.box}},
         {{10, 10, 20, 20}, {40, 40, 50, 50}, {70, 150, 80, 160}}},
        {"the background changed: the whole window", {kBg, kA}, {Q{7, kBg.box}, kA}, {kWindow}},
    };
    for (const Case& c : cases) {
        FrameDamage d;
        frame(d, c.before);
        d.finish();
        d.presented();
        frame(d, c.after);
        std::vector<PixelRect> got = d.finish();
        std::vector<PixelRect> want = c.damage;
        auto byCorner = [](const PixelRect& a, const PixelRect& b) { return a.x0 != b.x0 ? a.x0 < b.x0 : a.y0 < b.y0; };
        std::sort(got.begin(), got.end(), byCorner);
        std::sort(want.begin(), want.end(), byCorner);
        EXPECT_EQ(got, want) << c.name << ": got " << show(got) << ", want " << show(want);
    }
}

TEST(FrameDamage, WholeWindowUntilAFrameWasPresentedAndAfterInvalidationOrResize)
{
    FrameDamage d;
    frame(d, {kBg, kA});
    EXPECT_EQ(d.finish(), std::vector<PixelRect>{kWindow}) << "first frame";
    d.presented();

    frame(d, {kBg, kA});
    d.invalidate();
    EXPECT_EQ(d.finish(), std::vector<PixelRect>{kWindow}) << "invalidated";
    d.presented();

    d.beginFrame(kW, kH + 1);
    d.addQuad(kBg.key, kBg.box);
    ASSERT_EQ(d.finish().size(), 1u);
    EXPECT_TRUE(d.isWholeWindow()) << "another window size";
    d.presented();

    frame(d, {kBg, kA}); // (the resize's frame had other bounds: compared with kH + 1 it differs again)
    d.finish();
    d.presented();
    frame(d, {kBg, kA});
    EXPECT_TRUE(d.finish().empty()) << "settled";
    EXPECT_EQ(d.damagedPixels(), 0);
}

TEST(FrameDamage, AnOlderBufferRepaintsTheDamageOfTheFramesSinceItWasShown)
{
    FrameDamage d;
    frame(d, {kBg, kA, kC});
    d.finish();
    d.presented();
    frame(d, {kBg, Q{8, kA.box}, kC}); // A changes
    d.finish();
    d.presented();
    frame(d, {kBg, Q{8, kA.box}, Q{9, kC.box}}); // then C
    d.finish();

    EXPECT_EQ(d.repaintArea(1), std::vector<PixelRect>{kC.box}) << "the last frame's buffer";
    std::vector<PixelRect> two = d.repaintArea(2);
    EXPECT_EQ(two.size(), 2u) << show(two);
    long area = 0;
    for (const PixelRect& r : two) area += r.area();
    EXPECT_EQ(area, kA.box.area() + kC.box.area()) << "a swapped pair: C now and A a frame ago, " << show(two);
    EXPECT_EQ(d.repaintArea(0), std::vector<PixelRect>{kWindow}) << "unknown contents";
    EXPECT_EQ(d.repaintArea(FrameDamage::kHistory + 2), std::vector<PixelRect>{kWindow}) << "older than remembered";
}

TEST(FrameDamage, RectanglesStayFewAndDisjoint)
{
    std::vector<PixelRect> rects;
    // Twenty small boxes on a diagonal, none overlapping.
    for (int i = 0; i < 20; ++i) FrameDamage::addRect(rects, {i * 4, i * 9, i * 4 + 3, i * 9 + 3}, kWindow);
    ASSERT_LE(rects.size(), FrameDamage::kMaxRects) << show(rects);
    for (size_t a = 0; a < rects.size(); ++a)
        for (size_t b = a + 1; b < rects.size(); ++b) EXPECT_FALSE(rects[a].intersects(rects[b])) << show(rects);
    for (int i = 0; i < 20; ++i) {
        bool covered = false;
        for (const PixelRect& r : rects) covered = covered || (r.contains(i * 4, i * 9) && r.contains(i * 4 + 2, i * 9 + 2));
        EXPECT_TRUE(covered) << "box " << i << " in " << show(rects);
    }

    // A result screen's twinklers: a turning halo and stars far apart over the window. Each keeps
    // its own rectangle; merged into a few they would cover a large share of the window.
    const std::vector<PixelRect> apart{{2, 2, 10, 10},     {88, 4, 96, 12},  {4, 96, 12, 104}, {86, 90, 96, 100},
                                       {40, 180, 60, 198}, {3, 186, 11, 194}, {88, 188, 96, 196}};
    std::vector<PixelRect> scattered;
    long sum = 0;
    for (const PixelRect& r : apart) FrameDamage::addRect(scattered, r, kWindow), sum += r.area();
    long area = 0;
    for (const PixelRect& r : scattered) area += r.area();
    EXPECT_EQ(area, sum) << "seven scattered movers damage only themselves: " << show(scattered);

    std::vector<PixelRect> most;
    FrameDamage::addRect(most, {0, 0, kW, kH * 3 / 4}, kWindow);
    EXPECT_EQ(most, std::vector<PixelRect>{kWindow}) << "most of the window is all of it";
}

} // namespace
