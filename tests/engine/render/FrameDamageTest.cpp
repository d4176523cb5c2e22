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

    std::vector<PixelRect> most;
    FrameDamage::addRect(most, {0, 0, kW, kH * 3 / 4}, kWindow);
    EXPECT_EQ(most, std::vector<PixelRect>{kWindow}) << "most of the window is all of it";
}

// Many small movers over a large window (a microscope's drifting cells): the cover keeps to their
// own pixels rather than the box around them all, in few rectangles that overlap little, and covers
// every box; its area counts each pixel once.
TEST(FrameDamage, ManySmallMoversAreCoveredByAboutTheirOwnPixels)
{
    constexpr int kBigW = 1080, kBigH = 1920;
    const PixelRect window{0, 0, kBigW, kBigH};
    auto grid = [](int side, int step, int shift) {
        std::vector<PixelRect> boxes;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                const PixelRect box{100 + i * step, 300 + j * step, 100 + i * step + side, 300 + j * step + side};
                boxes.push_back(box);
                if (shift) boxes.push_back({box.x0 + shift, box.y0 + shift, box.x1 + shift, box.y1 + shift});
            }
        return boxes;
    };
    std::vector<PixelRect> chain; // each overlaps the next by a corner
    for (int i = 0; i < 30; ++i) chain.push_back({100 + i * 25, 300 + i * 40, 100 + i * 25 + 90, 300 + i * 40 + 90});
    const struct {
        const char* name;
        std::vector<PixelRect> boxes;
        double slack; // the cover's area at most this times the boxes' own
    } cases[] = {
        {"36 movers apart", grid(90, 150, 0), 1.2},
        {"36 movers, where each was and is", grid(90, 150, 2), 1.2},
        {"36 movers with overlapping neighbours", grid(90, 80, 2), 1.25},
        {"a chain of corner overlaps", chain, 1.3},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> own(size_t(kBigW) * kBigH, 0), drawn(own.size(), 0);
        for (const PixelRect& b : c.boxes)
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x) own[size_t(y) * kBigW + size_t(x)] = 1;
        std::vector<PixelRect> rects = c.boxes;
        FrameDamage::cover(rects, window);
        for (const PixelRect& r : rects)
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) ++drawn[size_t(y) * kBigW + size_t(x)];
        long ownArea = 0, drawnArea = 0, uncovered = 0, twice = 0;
        for (size_t p = 0; p < own.size(); ++p) {
            ownArea += own[p];
            drawnArea += drawn[p] > 0;
            uncovered += own[p] && !drawn[p];
            twice += drawn[p] > 1;
        }
        EXPECT_EQ(uncovered, 0) << c.name;
        EXPECT_EQ(FrameDamage::unionArea(rects), drawnArea) << c.name;
        EXPECT_LE(twice, drawnArea / 10) << c.name << ": rectangles overlap much";
        EXPECT_LE(double(drawnArea), c.slack * double(ownArea)) << c.name << ": " << rects.size() << " rectangles";
        EXPECT_LE(rects.size(), FrameDamage::kMaxRects) << c.name;
    }

    // Neighbours a pixel apart are one pass, not two.
    std::vector<PixelRect> near{{100, 100, 190, 190}, {191, 100, 281, 190}};
    FrameDamage::cover(near, window);
    EXPECT_EQ(near, (std::vector<PixelRect>{{100, 100, 281, 190}})) << show(near);
}

} // namespace
