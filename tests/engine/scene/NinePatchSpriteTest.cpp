// Nine-patch sprites, checked in pixels: corners keep their size at every preferred size, edges
// and centre stretch, small sizes shrink the caps, and atlas frames (rotated, trimmed) draw the
// same as the plain picture.
//
// The test picture (nine.png, 12 × 12 units at 2 px per unit) has nine 4 × 4 regions of distinct
// colours, so the default caps (the middle third) fall exactly on the region borders.
#include "engine/scene/NinePatchSprite.h"

#include "support/GLFixture.h"
#include "support/TestData.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace {

using engine::Rgba;
using engine::Rect;
using engine::NinePatchSprite;
using engine::Size;
using engine::Vec2;

const Rgba kTL{255, 0, 0, 255}, kT{0, 255, 0, 255}, kTR{255, 255, 0, 255};
const Rgba kL{128, 128, 128, 255}, kC{0, 0, 255, 255}, kR{255, 128, 0, 255};
const Rgba kBL{0, 255, 255, 255}, kB{0, 128, 0, 255}, kBR{255, 0, 255, 255};

std::string describe(Rgba c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

bool near(Rgba a, Rgba b, int tolerance = 8)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

class NinePatchSpriteTest : public GLFixture {
protected:
    // Draws the nine-patch at `size` with its lower-left corner at the origin.
    engine::Image* draw(NinePatchSprite* s, Size size)
    {
        s->setPreferredSize(size);
        s->setAnchorPoint(Vec2());
        s->setPosition(Vec2());
        return testdata::drawToImage(s, static_cast<int>(size.width), static_cast<int>(size.height));
    }

    struct Probe {
        int x, y;   // pixel, from the top-left
        Rgba expected;
    };
    void expectPixels(engine::Image* image, const std::vector<Probe>& probes, const std::string& what)
    {
        ASSERT_NE(image, nullptr) << what;
        for (const Probe& p : probes) {
            Rgba actual = image->getPixel(p.x, p.y);
            EXPECT_TRUE(near(actual, p.expected)) << what << ": pixel (" << p.x << ", " << p.y << ") expected "
                                                  << describe(p.expected) << ", got " << describe(actual);
        }
    }
};

TEST_F(NinePatchSpriteTest, CornersKeepTheirSizeEdgesStretch)
{
    NinePatchSprite* s = engine::make<NinePatchSprite>(testdata::file("nine.png"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(12, 12));
    EXPECT_EQ(s->getContentSize(), Size(12, 12));

    struct Case {
        Size size;
    } cases[] = {{{40, 20}}, {{60, 30}}, {{12, 12}}};
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.size.width), h = static_cast<int>(c.size.height);
        engine::Image* image = draw(s, c.size);
        EXPECT_EQ(s->getContentSize(), c.size);
        const int midX = w / 2, midY = h / 2;
        // Corners are 4 pixels whatever the size: pixel 3 is still the corner. The first pixels of a
        // stretched edge blend in the corner through texture filtering, so edges are probed a
        // quarter of the way along.
        const int ex = 4 + (w - 8) / 4, ey = 4 + (h - 8) / 4;
        expectPixels(image,
                     {{1, 1, kTL}, {3, 3, kTL}, {ex, 1, kT}, {midX, 1, kT}, {w - 1 - ex, 1, kT}, {w - 4, 1, kTR},
                      {w - 1, 3, kTR}, {1, ey, kL}, {1, midY, kL}, {midX, midY, kC}, {w - 2, midY, kR},
                      {1, h - 4, kBL}, {3, h - 1, kBL}, {midX, h - 2, kB}, {w - 4, h - 4, kBR}, {w - 1, h - 1, kBR}},
                     "size " + std::to_string(w) + " x " + std::to_string(h));
    }
}

TEST_F(NinePatchSpriteTest, CapsShrinkWhenThePreferredSizeIsSmall)
{
    NinePatchSprite* s = engine::make<NinePatchSprite>(testdata::file("nine.png"));
    ASSERT_NE(s, nullptr);
    // 6 units for two 4-unit caps: each corner shrinks to 3 units and the centre vanishes.
    expectPixels(draw(s, {6, 6}), {{1, 1, kTL}, {4, 1, kTR}, {1, 4, kBL}, {4, 4, kBR}}, "6 x 6");
    EXPECT_LE(s->getQuads().size(), 4u);
}

TEST_F(NinePatchSpriteTest, ExplicitCapInsets)
{
    // Caps of 2 units on the left and top, 6 on the right and bottom.
    NinePatchSprite* s = engine::make<NinePatchSprite>(testdata::file("nine.png"), Rect(2, 2, 4, 4));
    ASSERT_NE(s, nullptr);
    engine::Image* image = draw(s, {30, 30});
    // The left cap (2 units) shows the picture's first 2 units: red; the right cap its last 6:
    // 2 units of the top edge's green, then 4 of yellow.
    expectPixels(image, {{0, 0, kTL}, {1, 1, kTL}, {24, 0, kT}, {25, 1, kT}, {26, 1, kTR}, {29, 1, kTR}},
                 "insets (2, 2, 4, 4)");
}

TEST_F(NinePatchSpriteTest, AtlasFramesDrawLikeThePicture)
{
    engine::Texture* atlas = engine::TextureCache::instance()->addImage(testdata::file("nine_atlas.png"));
    ASSERT_NE(atlas, nullptr);
    engine::SpriteFrame* upright = engine::make<engine::SpriteFrame>(atlas, Rect(0, 0, 24, 24), false, Vec2(), Size(24, 24));
    engine::SpriteFrame* rotated = engine::make<engine::SpriteFrame>(atlas, Rect(28, 0, 24, 24), true, Vec2(), Size(24, 24));
    const std::vector<Probe> probes = {{1, 1, kTL},     {20, 1, kT},     {38, 1, kTR}, {1, 10, kL}, {20, 10, kC},
                                       {38, 10, kR},   {1, 18, kBL},    {20, 18, kB}, {38, 18, kBR}, {3, 3, kTL},
                                       {6, 1, kT},     {36, 16, kBR}};
    for (auto [name, frame] : {std::pair{"upright frame", upright}, {"rotated frame", rotated}}) {
        NinePatchSprite* s = engine::make<NinePatchSprite>(frame);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->getOriginalSize(), Size(12, 12)) << name;
        expectPixels(draw(s, {40, 20}), probes, name);
    }

    // A trimmed frame: the 12-unit picture inside a 14-unit original with a transparent border,
    // drawn like the untrimmed file with the same insets.
    engine::SpriteFrame* trimmed = engine::make<engine::SpriteFrame>(atlas, Rect(0, 0, 24, 24), false, Vec2(), Size(28, 28));
    NinePatchSprite* fromFrame = engine::make<NinePatchSprite>(trimmed, Rect(5, 5, 4, 4));
    NinePatchSprite* fromFile = engine::make<NinePatchSprite>(testdata::file("nine_border.png"), Rect(5, 5, 4, 4));
    ASSERT_NE(fromFrame, nullptr);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFrame->getOriginalSize(), Size(14, 14));
    engine::Image* a = draw(fromFrame, {42, 22});
    engine::Image* b = draw(fromFile, {42, 22});
    ASSERT_TRUE(a && b);
    // Probe region middles (away from the transparent border, where filtering differs).
    const std::vector<Probe> inside = {{3, 3, kTL}, {21, 3, kT}, {38, 3, kTR}, {3, 11, kL}, {21, 11, kC},
                                       {38, 11, kR}, {3, 18, kBL}, {21, 18, kB}, {38, 18, kBR}};
    expectPixels(a, inside, "trimmed frame");
    expectPixels(b, inside, "bordered file");
    EXPECT_EQ(a->getPixel(0, 0).a, 0);   // the trimmed-away border draws nothing
}

TEST_F(NinePatchSpriteTest, EmptyAndTinted)
{
    NinePatchSprite* empty = engine::make<NinePatchSprite>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getOriginalSize(), Size());
    empty->setPreferredSize({10, 10});
    EXPECT_TRUE(empty->getQuads().empty());

    NinePatchSprite* s = engine::make<NinePatchSprite>(testdata::file("nine.png"));
    ASSERT_NE(s, nullptr);
    s->setOpacity(128);
    Rgba half = draw(s, {20, 20})->getPixel(10, 10);   // blue centre at half opacity, premultiplied
    EXPECT_TRUE(near(half, {0, 0, 128, 128})) << describe(half);

    EXPECT_EQ(engine::make<NinePatchSprite>(testdata::file("no-such-picture.png")), nullptr);
}

} // namespace
