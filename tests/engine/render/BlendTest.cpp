// Blend functions on a render texture, read back: the cases the drawing studio relies on
// (premultiplied over, tint and opacity, the eraser's transparent holes, silhouettes).
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <GLES2/gl2.h>

using engine::BlendFunc;
using engine::Rgb;
using engine::Rgba;

namespace {

using Blending = GLFixture;

// Three zones across x: opaque (x < 5), half transparent (5–9), fully transparent (10–15).
Rgba zones(int x, Rgba color)
{
    // The checks sample x = 2, 7 and 13, well inside the three zones, so filtering at the edges x
    // = 5 and x = 10 cannot reach them.
    const uint8_t alpha = x < 5 ? 255 : x < 10 ? 128 : 0;
    return {color.r, color.g, color.b, alpha};
}

// One pixel to read back. Only x is given, because the test reads row 8 throughout. The expected
// colour is premultiplied, as the target stores it: half of opaque red is {128, 0, 0, 128}.
struct Check { int x; Rgba expected; };
// Filled by position in the table below, so a new or moved field means editing each row there.
struct BlendCase {
    const char* name;
    float clear[4];
    Rgba textureColor;   // straight; spread over the zones when `zoned`
    bool zoned;
    // Tint and opacity both scale the source before blending: white with green tint 128 at opacity
    // 128 gives 128 * 128 / 255, about 64.
    Rgb tint;
    uint8_t opacity;
    BlendFunc blend;
    std::vector<Check> checks;
};

TEST_F(Blending, CasesOnARenderTexture)
{
    // The source factor is zero, so only the brush's alpha counts. The target keeps 1 - alpha of
    // all four channels: at alpha 128, green 255 and alpha 255 both fall to 127.
    const BlendFunc eraser{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
    // The opposite of the eraser: the target survives where the source is opaque. At alpha 128,
    // red 255 becomes 128, and at alpha 0 nothing is left.
    const BlendFunc silhouette{GL_ZERO, GL_SRC_ALPHA};
    // With premultiplied blending the result is source + target * (1 - source alpha). In the third
    // row, white tinted blue at opacity 64 gives the source {0, 0, 64, 64}; the green target keeps
    // 191, and alpha adds up to 64 + 191 = 255.
    const std::vector<BlendCase> cases = {
        {"premultiplied over a colour", {0, 0, 1, 1}, {255, 0, 0, 128}, false, Rgb::white(), 255,
         BlendFunc::kPremultiplied, {{8, {128, 0, 127, 255}}}},
        {"tint and opacity over transparent", {0, 0, 0, 0}, {255, 255, 255, 255}, false, {255, 128, 0}, 128,
         BlendFunc::kPremultiplied, {{8, {128, 64, 0, 128}}}},
        {"tint and opacity over a colour", {0, 1, 0, 1}, {255, 255, 255, 255}, false, {0, 0, 255}, 64,
         BlendFunc::kPremultiplied, {{8, {0, 191, 64, 255}}}},
        {"opaque picture replaces what is under it", {0, 0, 1, 1}, {10, 200, 30, 255}, false, Rgb::white(), 255,
         BlendFunc::kPremultiplied, {{8, {10, 200, 30, 255}}}},
        {"picture zones over a colour", {0, 0, 1, 1}, {255, 0, 0, 255}, true, Rgb::white(), 255,
         BlendFunc::kPremultiplied, {{2, {255, 0, 0, 255}}, {7, {128, 0, 127, 255}}, {13, {0, 0, 255, 255}}}},
        {"eraser cuts transparent holes", {0, 1, 0, 1}, {255, 255, 255, 255}, true, Rgb::white(), 255, eraser,
         {{2, {0, 0, 0, 0}}, {7, {0, 127, 0, 127}}, {13, {0, 255, 0, 255}}}},
        {"eraser ignores the brush colour", {0, 1, 0, 1}, {255, 0, 255, 255}, true, {30, 60, 90}, 255, eraser,
         {{2, {0, 0, 0, 0}}, {13, {0, 255, 0, 255}}}},
        {"silhouette in the cleared colour", {1, 0, 0, 1}, {0, 0, 255, 255}, true, Rgb::white(), 255, silhouette,
         {{2, {255, 0, 0, 255}}, {7, {128, 0, 0, 128}}, {13, {0, 0, 0, 0}}}},
    };

    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture is as large as the target and centred on it, so a texture column lands on
        // the same target column and the checks can use the zones' own x.
        auto* texture = rendertest::makeTexture(16, 16, [&](int x, int) {
            return c.zoned ? zones(x, c.textureColor) : c.textureColor;
        });
        // A failed ASSERT leaves the whole test body, so the remaining cases do not run either.
        ASSERT_TRUE(texture);
        auto* sprite = engine::Sprite::createWithTexture(texture);
        ASSERT_TRUE(sprite);
        sprite->setPosition(8, 8);
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        sprite->setBlendFunc(c.blend);

        auto* rt = engine::RenderTexture::create(16, 16);
        ASSERT_TRUE(rt);
        rt->beginWithClear(c.clear[0], c.clear[1], c.clear[2], c.clear[3]);
        rt->visitNode(sprite);
        rt->end();
        engine::Image* image = rt->newImage();
        ASSERT_TRUE(image);
        // The pictures vary only along x, so any row would do and a vertical flip would go
        // unnoticed here. The tolerance of 2 absorbs rounding in 8-bit blending.
        for (const Check& check : c.checks) EXPECT_TRUE(pixelNear(*image, check.x, 8, check.expected, 2));
    }
}

TEST_F(Blending, SilhouetteOfASpriteKeepsItsShapeInTheColour)
{
    // A round picture: opaque inside a circle of radius 6 around (8, 8), transparent outside.
    auto* texture = rendertest::makeTexture(16, 16, [](int x, int y) {
        // Adding 0.5 measures from the pixel's centre, which makes the circle symmetrical about
        // (8, 8).
        const float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
        // The green must not appear in the result; only the alpha shapes the yellow clear colour.
        return Rgba{20, 200, 20, uint8_t(dx * dx + dy * dy <= 36 ? 255 : 0)};
    });
    auto* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setPosition(8, 8);
    sprite->setBlendFunc({GL_ZERO, GL_SRC_ALPHA});
    auto* rt = engine::RenderTexture::create(16, 16);
    rt->beginWithClear(1, 1, 0, 1);
    rt->visitNode(sprite);
    rt->end();
    engine::Image* image = rt->newImage();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
            const float d2 = dx * dx + dy * dy;
            // Pixels with a squared distance from 30 to 44 are left unchecked, since the edge lies
            // at 36 and its coverage may vary there.
            if (d2 < 30) {
                EXPECT_TRUE(pixelNear(*image, x, y, {255, 255, 0, 255}, 1));
            } else if (d2 > 44) {
                // Outside the circle alpha has to be zero too, not just the colour, or the
                // silhouette would sit in an opaque square.
                EXPECT_TRUE(pixelNear(*image, x, y, {0, 0, 0, 0}, 1));
            }
        }
    }
}

TEST_F(Blending, RenderTextureSpriteShowsTheContentsUpright)
{
    // Bottom half red, top half blue, drawn into a render texture, then its sprite drawn into another.
    auto* picture = rendertest::makeTexture(8, 8, [](int, int y) {
        // Rows count from the top, so y < 4 is the upper half.
        return y < 4 ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255};
    });
    auto* sprite = engine::Sprite::createWithTexture(picture);
    sprite->setPosition(4, 4);
    auto* first = engine::RenderTexture::create(8, 8);
    first->begin();
    first->visitNode(sprite);
    first->end();
    // The render texture is itself a node: its position places it in the second target, centred so
    // that it fills all 8 by 8 pixels.
    first->setPosition(4, 4);
    auto* second = engine::RenderTexture::create(8, 8);
    second->beginWithClear(0, 0, 0, 0);
    second->visitNode(first);
    second->end();
    // Checking both targets tells a flip in the first drawing from one in showing the render
    // texture's sprite. Either would swap blue and red.
    for (engine::RenderTexture* rt : {first, second}) {
        engine::Image* image = rt->newImage();
        // Channels are only 0 or 255 here, so no rounding is expected and the tolerance is 0.
        EXPECT_TRUE(pixelNear(*image, 3, 1, {0, 0, 255, 255}, 0));   // top row of the image: blue
        EXPECT_TRUE(pixelNear(*image, 3, 6, {255, 0, 0, 255}, 0));
    }
}

} // namespace
