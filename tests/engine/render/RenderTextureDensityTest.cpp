// Render textures with several pixels a design unit: drawing lands in units, the sprite shows the
// texture at its size in units, and copyPixels moves blocks of pixels exactly, clipped to both.
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <sstream>

using engine::Rgba;
using engine::RenderTexture;

namespace {

constexpr Rgba kClear{0, 0, 0, 0};
// Matches the colour the copy targets are cleared to, and can't be mistaken for a copied pixel,
// whose blue is 90.
constexpr Rgba kMarker{0, 0, 255, 255};

using RenderTextureDensity = GLFixture;

TEST_F(RenderTextureDensity, DrawingIsInUnitsAndTheSpriteShowsTheUnits)
{
    // The size is given in pixels: 25 / 2.5 and 20 / 2.5 make the 10 x 8 units checked below.
    RenderTexture* target = engine::make<RenderTexture>(25, 20, engine::Texture::PixelFormat::RGBA8888, 2.5f);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getSprite()->getContentSize(), engine::Size(10, 8));
    EXPECT_EQ(target->getPixelsWide(), 25);
    // A 2 × 2-unit square centred on (3, 3): units 2 to 4, pixels 5 to 10 at 2.5 a unit.
    engine::RefPtr<engine::Texture> red(rendertest::solidTexture(2, 2, {255, 0, 0, 255}));
    engine::Sprite* square = engine::make<engine::Sprite>(red.get());
    square->setPosition({3, 3});
    target->begin();
    target->visitNode(square);
    target->end();
    engine::RefPtr<engine::Image> pixels(target->newImage());
    for (int i = 0; i < 25; ++i) {
        const bool inside = i >= 5 && i < 10;
        const Rgba expected = inside ? Rgba{255, 0, 0, 255} : kClear;
        // One index walks both a column and a row through the square. Row 7 from the bottom lies
        // within 5 to 10, and 19 - 7 turns it into the image's count from the top. The square's
        // edges fall on whole pixels, so no tolerance is needed.
        EXPECT_TRUE(pixelNear(*pixels, i, 19 - 7, expected, 0)) << "column " << i;
        // The target is 25 wide but only 20 high, so the vertical walk stops earlier.
        if (i < 20) {
            EXPECT_TRUE(pixelNear(*pixels, 7, 19 - i, expected, 0)) << "row " << i;
        }
    }
    EXPECT_FALSE(engine::make<RenderTexture>(4, 4, engine::Texture::PixelFormat::RGBA8888, 0.0f)) << "a density of 0";
}

TEST_F(RenderTextureDensity, CopyPixelsMovesExactBlocksClippedToBothTextures)
{
    // A source whose every pixel differs, at one pixel a unit; a target at 3.375, cleared to a marker.
    constexpr int kSource = 8, kTarget = 10;
    // The largest channel value is 20 + 25 * 7 = 195, so nothing wraps and a pixel's red and green
    // name its column and row.
    engine::RefPtr<engine::Texture> pattern(rendertest::makeTexture(kSource, kSource, [](int x, int y) {
        return Rgba{uint8_t(20 + 25 * x), uint8_t(20 + 25 * y), 90, 255};
    }));
    RenderTexture* source = engine::make<RenderTexture>(kSource, kSource);
    engine::Sprite* picture = engine::make<engine::Sprite>(pattern.get());
    // Centred, the 8 x 8 picture covers the source exactly.
    picture->setPosition({kSource * 0.5f, kSource * 0.5f});
    source->begin();
    source->visitNode(picture);
    source->end();
    // Expected colours come from this readback rather than the pattern, so the test judges the
    // copy alone and not how the sprite was drawn.
    engine::RefPtr<engine::Image> from(source->newImage());

    // Negative starts shift what lands: with sx -3 and dx 4, source columns 0 to 2 arrive at
    // target columns 7 to 9. With sx 1 and dx -2, target column 0 gets source column 3.
    const struct {
        const char* name;
        int sx, sy, w, h, dx, dy;
        bool copies;
    } cases[] = {
        {"all of it", 0, 0, kSource, kSource, 1, 2, true},
        {"a block", 2, 3, 4, 2, 0, 0, true},
        {"starting left of and below the source", -3, -2, 6, 6, 4, 4, true},
        {"running off the target", 0, 0, kSource, kSource, 6, 7, true},
        {"to a corner left of and below the target", 1, 1, 6, 6, -2, -3, true},
        {"wholly outside the source", kSource, 0, 4, 4, 0, 0, false},
        {"wholly outside the target", 0, 0, 4, 4, kTarget, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* target = engine::make<RenderTexture>(kTarget, kTarget, engine::Texture::PixelFormat::RGBA8888, 3.375f);
        target->clear(0, 0, 1, 1);
        // Offsets are in pixels from the bottom left, whatever the target's density. A block that
        // misses either texture returns false and must leave the marker everywhere.
        EXPECT_EQ(target->copyPixels(*source, c.sx, c.sy, c.w, c.h, c.dx, c.dy), c.copies);
        engine::RefPtr<engine::Image> to(target->newImage());
        int wrong = 0;
        std::ostringstream first;
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x) {
                // The source pixel that lands here, if any.
                const int fx = x - c.dx + c.sx, fy = y - c.dy + c.sy;
                // The block and the source bounds are tested here; the loops themselves clip to
                // the target.
                const bool copied = c.copies && x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h && fx >= 0 &&
                                    fx < kSource && fy >= 0 && fy < kSource;
                const Rgba expected = copied ? rendertest::glPixel(*from, fx, fy) : kMarker;
                const Rgba actual = rendertest::glPixel(*to, x, y);
                if (actual == expected) continue;
                // Keeps details of the first mismatch only, so a shifted copy reports one line
                // with a count instead of up to 100 failures.
                if (wrong++ == 0)
                    first << "first at (" << x << ", " << y << "): (" << int(actual.r) << ", " << int(actual.g) << ", "
                          << int(actual.b) << ", " << int(actual.a) << "), expected (" << int(expected.r) << ", "
                          << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a) << ")";
            }
        EXPECT_EQ(wrong, 0) << first.str();
    }
}

} // namespace
