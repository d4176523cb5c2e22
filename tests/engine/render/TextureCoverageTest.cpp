// Trimmed pictures: where a large picture shows anything (bands of spans with a one-texel margin),
// and sprites drawn as quads over only that put the same pixels on screen as one whole quad.
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCoverage.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <cmath>
#include <string>
#include <vector>

using engine::Rgba;
using engine::TextureCoverage;
using Span = engine::TextureCoverage::Span;
using Box = engine::TextureCoverage::Box;

namespace {

// Premultiplied RGBA pixels, transparent black but for what `paint` sets.
struct Pixels {
    int width, height;
    std::vector<uint8_t> rgba;
    Pixels(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    void set(int x, int y, Rgba c)
    {
        uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    void fill(int x0, int y0, int x1, int y1, Rgba c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    }
    std::unique_ptr<TextureCoverage> coverage() const { return TextureCoverage::build(rgba.data(), width, height); }
};

const Rgba kInk{200, 40, 40, 255};

TEST(TextureCoverage, SpansKeepAMarginOfOneTexelOnEverySide)
{
    // Single texels in a 256 × 256 picture (bands of 32 rows): the band they are in shows them
    // and the columns either side; a texel on a band's first or last row also shows in the band
    // next to it, whose linear filtering reaches it.
    struct Case {
        const char* what;
        int x, y;
        Rgba color;
        std::vector<std::pair<int, Span>> shown;   // band, span
    } cases[] = {
        {"middle of a band", 100, 40, kInk, {{1, {99, 102}}}},
        {"first row of a band", 100, 64, kInk, {{1, {99, 102}}, {2, {99, 102}}}},
        {"last row of a band", 100, 95, kInk, {{2, {99, 102}}, {3, {99, 102}}}},
        {"left edge", 0, 10, kInk, {{0, {0, 2}}}},
        {"right edge", 255, 250, kInk, {{7, {254, 256}}}},
        {"a glow: colour under zero alpha adds light", 100, 40, Rgba{30, 30, 0, 0}, {{1, {99, 102}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels pixels(256, 256);
        pixels.set(c.x, c.y, c.color);
        auto coverage = pixels.coverage();
        ASSERT_TRUE(coverage);
        ASSERT_EQ(coverage->getBandCount(), 8);
        for (int band = 0; band < 8; ++band) {
            std::vector<Span> expected;
            for (const auto& [b, span] : c.shown)
                if (b == band) expected.push_back(span);
            EXPECT_EQ(coverage->getBand(band), expected) << "band " << band;
        }
    }
}

TEST(TextureCoverage, HolesWideEnoughAreLeftOutAndNarrowOnesJoined)
{
    Pixels pixels(256, 160);
    pixels.fill(10, 0, 60, 160, kInk);      // a column on the left
    pixels.fill(100, 0, 120, 64, kInk);     // 39 clear columns from the first (with margins): a hole
    pixels.fill(140, 0, 160, 64, kInk);     // 20 clear columns from the second: joined
    pixels.fill(100, 70, 250, 76, kInk);    // a bar across band 2
    auto coverage = pixels.coverage();
    ASSERT_TRUE(coverage);
    const std::vector<Span> top{{9, 61}, {99, 161}};
    EXPECT_EQ(coverage->getBand(0), top);
    EXPECT_EQ(coverage->getBand(1), top);
    // Band 2 reaches up into row 63, so the blocks above show in it as well as the bar.
    EXPECT_EQ(coverage->getBand(2), (std::vector<Span>{{9, 61}, {99, 251}}));
    EXPECT_EQ(coverage->getBand(4), (std::vector<Span>{{9, 61}}));
    // Bands 0 and 1 show 9..61 and 99..161, 2 its two spans, 3 and 4 the column.
    const double shown = (52 + 62) * 64 + (52 + 152) * 32 + 52 * 64;
    EXPECT_NEAR(coverage->getShownShare(), shown / (256.0 * 160), 1e-6);

    // Over a region: boxes clipped to it, bands of the same spans merged one under another.
    std::vector<Box> boxes;
    coverage->cover(Box{20.5f, 16, 200, 150}, boxes);
    const std::vector<Box> expected{{20.5f, 16, 61, 64}, {99, 16, 161, 64}, {20.5f, 64, 61, 96}, {99, 64, 200, 96},
                                    {20.5f, 96, 61, 150}};
    EXPECT_EQ(boxes, expected);
    boxes.clear();
    coverage->cover(Box{64, 100, 96, 150}, boxes);
    EXPECT_TRUE(boxes.empty()) << "a region that shows nothing";
}

TEST(TextureCoverage, PicturesThatDoNotPayAreDrawnWhole)
{
    Pixels small(100, 100);   // under 128 × 128 texels
    small.set(5, 5, kInk);
    EXPECT_FALSE(small.coverage());
    Pixels full(256, 256);
    full.fill(0, 0, 256, 256, Rgba{10, 10, 10, 10});
    EXPECT_FALSE(full.coverage()) << "nothing transparent";
    Pixels nearlyFull(256, 256);
    nearlyFull.fill(0, 0, 230, 256, kInk);   // 90 % shown
    EXPECT_FALSE(nearlyFull.coverage());
    Pixels empty(256, 256);
    auto none = empty.coverage();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getShownShare(), 0);
}

// --- on pixels ---

// A 192 × 160 picture (96 × 80 units) with soft edges, holes and a lone texel on a band's edge: a
// disc with a hole and a soft rim, a fading bar apart from it, a texel on the first row of band 2.
engine::Image* figure()
{
    return rendertest::makeImage(192, 160, [](int x, int y) -> Rgba {
        const float d = std::hypot(x - 70.0f, y - 80.0f);
        if (d < 12) return {0, 0, 0, 0};
        if (d < 50) return {uint8_t(x), uint8_t(255 - y), 90, 255};
        if (d < 54) return {250, 200, 0, uint8_t(255 - (d - 50) * 60)};
        if (x >= 150 && x < 186 && y >= 20 && y < 60) return {40, 90, 250, uint8_t(y * 4)};
        if (x == 160 && y == 64) return {255, 255, 255, 255};
        return {0, 0, 0, 0};
    });
}

class TrimmedSprites : public GLFixture {
protected:
    // A PNG of `image` loaded as files are (only they get a coverage).
    engine::Texture* fileTexture(engine::Image* image, const std::string& name)
    {
        const std::string path = tempDir() + name;
        EXPECT_TRUE(image->saveToFile(path, true));
        engine::Texture* texture = engine::Texture::createWithFile(path);
        EXPECT_TRUE(texture);
        return texture;
    }

    engine::Image* draw(engine::Sprite* sprite, bool trimming)
    {
        engine::Sprite::setTrimming(trimming);
        auto* rt = engine::RenderTexture::create(560, 520);
        rt->beginWithClear(0.2f, 0.3f, 0.1f, 0.5f);
        renderer().setFillCounting(true);
        const double before = renderer().getFrameStats().blendedPixels;
        rt->visitNode(sprite);
        m_fill = renderer().getFrameStats().blendedPixels - before;
        renderer().setFillCounting(false);
        rt->end();
        engine::Sprite::setTrimming(true);
        return rt->newImage();
    }

    // Trimmed and whole draws of `sprite` differ in no channel by more than one level (texture
    // coordinates interpolated over smaller triangles round a little differently; a pixel left
    // out or drawn twice is far off); returns the share of fill the trimmed one saved.
    double expectSamePixels(engine::Sprite* sprite, int tolerance = 1)
    {
        engine::Image* whole = draw(sprite, false);
        const double wholeFill = m_fill;
        engine::Image* trimmed = draw(sprite, true);
        int wrong = 0;
        for (int y = 0; y < whole->getHeight(); ++y)
            for (int x = 0; x < whole->getWidth(); ++x)
                if (!pixelNear(*trimmed, x, y, whole->getPixel(x, y), tolerance) && wrong++ < 4)
                    ADD_FAILURE() << pixelNear(*trimmed, x, y, whole->getPixel(x, y), tolerance).message();
        EXPECT_EQ(wrong, 0);
        return wholeFill > 0 ? 1 - m_fill / wholeFill : 0;
    }

    void TearDown() override
    {
        engine::Sprite::setTrimming(true);
        GLFixture::TearDown();
    }

    double m_fill = 0;
};

struct Pose {
    const char* what;
    bool flipX = false, flipY = false;
    float rotation = 0, scaleX = 5.3f, scaleY = 5.3f;
    Rgba color{255, 255, 255, 255};
    engine::BlendFunc blend = engine::BlendFunc::kPremultiplied;
};

// Turned sprites are drawn whole (trimmed quads meet part-way along their edges, which a rotation
// no longer keeps exact); the rest trim.
const Pose kPoses[] = {
    {"upright"},
    {"flipped x", true},
    {"flipped y", false, true},
    {"flipped both, mirrored by scale, squashed", true, true, 0, -4.1f, 2.6f},
    {"flipped both, turned", true, true, 33},
    {"turned, squashed", false, false, -71, 4.1f, 2.6f},
    {"tinted and faded", false, false, 0, 5.3f, 5.3f, Rgba{250, 120, 30, 140}},
    {"additive", true, false, 0, 5.3f, 5.3f, Rgba{255, 255, 255, 255}, {1, 1}},
    {"straight alpha", false, true, 0, 5.3f, 5.3f, Rgba{255, 255, 255, 200}, engine::BlendFunc::kStraight},
};

// The share of fill a trimmed pose saves at least (nothing when it is drawn whole).
void expectSaving(double saved, const Pose& p, double atLeast)
{
    if (p.rotation != 0)
        EXPECT_EQ(saved, 0);
    else
        EXPECT_GT(saved, atLeast);
}

void pose(engine::Sprite* sprite, const Pose& p)
{
    sprite->setFlipX(p.flipX);
    sprite->setFlipY(p.flipY);
    sprite->setRotation(p.rotation);
    sprite->setScaleX(p.scaleX);
    sprite->setScaleY(p.scaleY);
    sprite->setColor(engine::Rgb{p.color.r, p.color.g, p.color.b});
    sprite->setOpacity(p.color.a);
    sprite->setBlendFunc(p.blend);
    sprite->setPosition(280.37f, 259.81f);
}

TEST_F(TrimmedSprites, APictureDrawsTheSamePixelsForLessFill)
{
    engine::Texture* texture = fileTexture(figure(), "figure.png");
    ASSERT_TRUE(texture && texture->getCoverage());
    auto* sprite = engine::Sprite::createWithTexture(texture);
    const std::vector<engine::Quad>* quads = sprite->getTrimmedQuads();
    ASSERT_TRUE(quads);
    EXPECT_GT(quads->size(), 1u);
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.what);
        pose(sprite, p);
        expectSaving(expectSamePixels(sprite), p, 0.4);
    }
    // A blend that clears under zero alpha must draw every texel.
    sprite->setBlendFunc({engine::BlendFunc::kZero, engine::BlendFunc::kSrcAlpha});
    EXPECT_EQ(expectSamePixels(sprite), 0);
}

TEST_F(TrimmedSprites, AtlasFramesUprightAndRotatedDrawTheSamePixels)
{
    // An atlas of 400 × 256: the figure upright at (4, 40) and turned 90° clockwise (as atlases
    // store rotated frames) at (200, 30), each framed by an opaque line just outside it, as a
    // neighbouring frame would be, which linear filtering bleeds into the frame's edge.
    engine::Image* source = figure();
    auto inside = [](int x, int y, int x0, int y0, int w, int h) { return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h; };
    engine::Image* atlas = rendertest::makeImage(400, 256, [&](int x, int y) -> Rgba {
        if (inside(x, y, 4, 40, 192, 160)) return source->getPixel(x - 4, y - 40);
        // Turned clockwise: the picture's (px, py) lands at (200 + 159 - py, 30 + px).
        if (inside(x, y, 200, 30, 160, 192)) return source->getPixel(y - 30, 159 - (x - 200));
        if (inside(x, y, 3, 39, 194, 162) || inside(x, y, 199, 29, 162, 194)) return {255, 0, 255, 255};
        return {0, 0, 0, 0};
    });
    engine::Texture* texture = fileTexture(atlas, "atlas.png");
    ASSERT_TRUE(texture && texture->getCoverage());
    struct Frame {
        const char* what;
        engine::Rect pixels;
        bool rotated;
    } frames[] = {{"upright", {4, 40, 192, 160}, false}, {"rotated", {200, 30, 192, 160}, true}};
    for (const Frame& f : frames) {
        // Trimmed by the atlas maker too: the frame sits 3 texels right and 2 up in 200 × 170.
        auto* frame = engine::SpriteFrame::createWithPixels(texture, f.pixels, f.rotated, engine::Vec2(3, 2),
                                                            engine::Size(200, 170));
        auto* sprite = engine::Sprite::createWithSpriteFrame(frame);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(100, 85));
        ASSERT_TRUE(sprite->getTrimmedQuads()) << f.what;
        for (const Pose& p : kPoses) {
            SCOPED_TRACE(std::string(f.what) + ", " + p.what);
            pose(sprite, p);
            // The lines round the frames show in its edge bands and spans: less is left out.
            expectSaving(expectSamePixels(sprite), p, 0.12);
        }
    }
}

TEST_F(TrimmedSprites, OnlyLargePicturesFromFilesAreTrimmed)
{
    // Run-time pictures (render textures, labels, pictures made in code) may change on the GPU.
    auto* made = engine::Sprite::createWithTexture(engine::Texture::createWithImage(figure()));
    EXPECT_FALSE(made->getTrimmedQuads());
    auto* rt = engine::RenderTexture::create(256, 256);
    EXPECT_FALSE(rt->getSprite()->getTrimmedQuads());
    // A small part of a large picture.
    engine::Texture* texture = fileTexture(figure(), "figure.png");
    auto* corner = engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, 40, 40));
    EXPECT_FALSE(corner->getTrimmedQuads());
    // A rectangle reaching past the texture shows its edge texels stretched there.
    auto* beyond = engine::Sprite::createWithTexture(texture, engine::Rect(-10, 0, 106, 80));
    EXPECT_FALSE(beyond->getTrimmedQuads());
    // Reloaded from its file on a new context, the picture is trimmed again.
    auto* sprite = engine::Sprite::createWithTexture(texture);
    ASSERT_TRUE(sprite->getTrimmedQuads());
    const size_t quads = sprite->getTrimmedQuads()->size();
    loseAndRecoverContext();
    ASSERT_TRUE(texture->reload());
    ASSERT_TRUE(sprite->getTrimmedQuads());
    EXPECT_EQ(sprite->getTrimmedQuads()->size(), quads);
    // A new picture in the same texture drops the coverage; the sprite follows.
    ASSERT_TRUE(texture->updateWithImage(*figure()));
    EXPECT_FALSE(sprite->getTrimmedQuads());
}

} // namespace
