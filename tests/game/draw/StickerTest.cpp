// Stickers: sizes with and without outline and shadow, what they draw, and when they rebuild.
#include "tests/game/draw/StudioFixture.h"

#include "support/TestData.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/draw/Sticker.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace clinic::studio;

using engine::Rgba;
using engine::RgbaF;
using engine::Size;
using engine::Vec2;
using clinic::studio::Sticker;

namespace {

// Builds stickers around a white block or a label and checks them from three sides: the reported
// size and child layers, the pixels they draw, and the identity of their render textures. The
// picture, outline and shadow are separate layers, so a changed texture pointer shows a rebuild
// and a null one shows that the layer is off. The pixel tests first move the sticker to the middle
// of an image of its own size, which makes sticker units and image pixels coincide.
class StickerTest : public StudioFixture {
protected:
    // A 20 × 10 white block.
    engine::Sprite* block() { return engine::Sprite::createWithTexture(solidTexture(20, 10, {255, 255, 255, 255})); }
};

const RgbaF kBrown(0.42f, 0.15f, 0.04f, 1.0f);
const RgbaF kShade(0, 0, 0, 0.2f);

} // namespace

TEST_F(StickerTest, ContentSizeCoversPictureOutlineAndShadow)
{
    struct Case { const char* name; float border; Size offset; Size expected; };
    // The outline counts on both sides and the shadow once per axis, whatever its sign. For
    // "outline and shadow" the width is 20 + 2 × 3 + 3 = 29 and the height 10 + 2 × 3 + 2 = 18.
    const Case cases[] = {
        {"plain", 0, {0, 0}, {20, 10}},
        {"outline", 3, {0, 0}, {26, 16}},
        {"outline and shadow", 3, {3.7f, -2.2f}, {29, 18}},   // offset parts dropped: 3 wider, 2 taller
        {"shadow only", 0, {-4, 5}, {24, 15}},
        {"fractional outline", 2.5f, {0, 0}, {25, 15}},
    };
    for (const Case& c : cases) {
        engine::Sprite* sprite = block();
        Sticker* sticker = Sticker::create(sprite, c.border, kBrown, c.offset, kShade);
        ASSERT_NE(sticker, nullptr) << c.name;
        EXPECT_EQ(sticker->getContentSize(), c.expected) << c.name;
        EXPECT_EQ(sticker->getBorderRenderTexture() != nullptr, c.border > 0) << c.name;
        // One non-zero axis is enough to expect a shadow texture.
        EXPECT_EQ(sticker->getShadowRenderTexture() != nullptr, c.offset.width != 0 || c.offset.height != 0)
            << c.name;
        EXPECT_EQ(sprite->getParent(), sticker) << c.name;
        EXPECT_EQ(sprite->getZOrder(), 3) << c.name;
    }
    Sticker* plain = Sticker::create(block(), 0, kBrown, Size(), kShade);
    EXPECT_EQ(plain->getChildrenCount(), 1u) << "only the picture";
    EXPECT_EQ(plain->getSprite()->getPosition(), Vec2(10, 5));

    // A null picture still yields a sticker, but one without size or layers, even though an
    // outline and a shadow are asked for.
    Sticker* empty = Sticker::create(nullptr, 3, kBrown, Size(3, -3), kShade);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

TEST_F(StickerTest, DrawsOutlineAndShadowAroundThePicture)
{
    engine::Sprite* sprite = block();
    // The block is tinted blue so that the red checks below also show that the outline takes its
    // own colour and not the picture's tint.
    sprite->setColor({0, 0, 255});
    // Outline 3 in red, shadow moved by (4, −4) in half-transparent black: 30 × 20 in all.
    Sticker* sticker = Sticker::create(sprite, 3, RgbaF(1, 0, 0, 1), Size(4, -4), RgbaF(0, 0, 0, 0.5f));
    ASSERT_EQ(sticker->getContentSize(), Size(30, 20));
    sticker->setPosition(15, 10);
    engine::Image& image = *testdata::drawToImage(sticker, 30, 20);

    // With the shadow going right and down, the outlined box covers x 0 to 26 and y 4 to 20, the
    // picture inside it x 3 to 23 and y 7 to 17, and the shadow x 4 to 30 and y 0 to 16. Each
    // point below lies in just one visible region; y counts up from the bottom.
    EXPECT_TRUE(colorNear(image, 13, 12, {0, 0, 255, 255})) << "the picture, tinted";
    EXPECT_TRUE(colorNear(image, 1, 12, {255, 0, 0, 255})) << "outline left of it";
    EXPECT_TRUE(colorNear(image, 13, 18, {255, 0, 0, 255})) << "outline above it";
    EXPECT_TRUE(colorNear(image, 28, 8, {0, 0, 0, 128})) << "shadow beyond the outline, lower right";
    EXPECT_TRUE(colorNear(image, 17, 1, {0, 0, 0, 128})) << "shadow below";
    // Right of the outlined box (28 > 26) and above the shadow (18 > 16), so no layer reaches it;
    // zero tolerance demands fully clear pixels.
    EXPECT_TRUE(colorNear(image, 28, 18, {0, 0, 0, 0}, 0)) << "nothing in the top-right corner";
    EXPECT_TRUE(colorNear(image, 1, 1, {0, 0, 0, 0}, 0)) << "nothing in the bottom-left corner";
}

TEST_F(StickerTest, ALabelGetsAnOutline)
{
    engine::Label* label = engine::Label::create("Pencil", "ChalkboardSE-Bold", 22);
    ASSERT_NE(label, nullptr);
    const Size text = label->getContentSize();
    Sticker* sticker = Sticker::create(label, 3, kBrown, Size(3, -3), kShade);
    // The label's size may be fractional, so it is rounded down before the whole-number outline (3
    // on each side) and shadow (3) are added.
    EXPECT_EQ(sticker->getContentSize(),
              Size(std::floor(text.width) + 6 + 3, std::floor(text.height) + 6 + 3));
}

TEST_F(StickerTest, RebuildsOnlyWhenSomethingChanged)
{
    engine::Sprite* sprite = block();
    Sticker* sticker = Sticker::create(sprite, 3, kBrown, Size(3, -3), kShade);
    // The pointers stand for the built layers. No frame is stepped until the end of the test, so
    // replaced textures are still alive when compared and a new one cannot reuse an old address.
    engine::RenderTexture* border = sticker->getBorderRenderTexture();
    engine::RenderTexture* shadow = sticker->getShadowRenderTexture();

    sticker->setBorderColor(kBrown);
    sticker->setBorderWidth(3);
    sticker->setShadowOffset(Size(3, -3));
    sticker->setShadowColor(kShade);
    EXPECT_EQ(sticker->getBorderRenderTexture(), border) << "same values: nothing rebuilt";
    EXPECT_EQ(sticker->getShadowRenderTexture(), shadow);

    sticker->setSprite(sprite);
    EXPECT_NE(sticker->getBorderRenderTexture(), border) << "the same sprite again rebuilds";
    // Taken again, so that the next check compares with the latest rebuild and not with the first
    // texture.
    border = sticker->getBorderRenderTexture();
    sticker->setBorderColor(RgbaF(0, 0, 1, 1));
    EXPECT_NE(sticker->getBorderRenderTexture(), border);
    // Picture, outline and shadow; a rebuild that left its old layers attached would give more.
    EXPECT_EQ(sticker->getChildrenCount(), 3u) << "the old textures are no longer children";

    // A zero offset removes the shadow layer and its share of the size: 29 × 19 shrinks to 26 ×
    // 16.
    sticker->setShadowOffset(Size());
    EXPECT_EQ(sticker->getShadowRenderTexture(), nullptr);
    EXPECT_EQ(sticker->getContentSize(), Size(26, 16));
    sticker->setBorderWidth(0);
    EXPECT_EQ(sticker->getBorderRenderTexture(), nullptr);
    EXPECT_EQ(sticker->getContentSize(), Size(20, 10));
    EXPECT_EQ(sticker->getChildrenCount(), 1u);

    engine::Sprite* other = engine::Sprite::createWithTexture(solidTexture(8, 8, {255, 255, 255, 255}));
    // Outline and shadow are off by now, so the size is that of the new picture alone, and the old
    // picture must be detached.
    sticker->setSprite(other);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(sticker->getContentSize(), Size(8, 8));
    step();   // old textures given up by autorelease go with the frame
}

TEST_F(StickerTest, ColourTintsEveryLayer)
{
    engine::Sprite* sprite = block();
    Sticker* sticker = Sticker::create(sprite, 2, kBrown, Size(2, -2), kShade);
    // Set after the layers are built, so the colour has to reach existing ones; a render texture
    // carries it on its inner sprite.
    sticker->setColor({10, 20, 30});
    const engine::Rgb tint{10, 20, 30};
    EXPECT_EQ(sticker->getColor(), tint);
    EXPECT_EQ(sprite->getColor(), tint);
    EXPECT_EQ(sticker->getBorderRenderTexture()->getSprite()->getColor(), tint);
    EXPECT_EQ(sticker->getShadowRenderTexture()->getSprite()->getColor(), tint);
}

TEST_F(StickerTest, LayersShowCopiesNeverDrawnIntoThatSurviveAContextLoss)
{
    // A texture still attached to a framebuffer may make a draw sampling it wait for the GPU (an
    // open menu's title did, every frame): the layers show copies, which must survive a new
    // context. A label, as the menus' titles are (it draws itself again on a new context).
    engine::Label* label = engine::Label::create("Pencil", "ChalkboardSE-Bold", 22);
    ASSERT_NE(label, nullptr);
    Sticker* sticker = Sticker::create(label, 3, kBrown, Size(3, -3), kShade);
    ASSERT_NE(sticker, nullptr);
    const Size size = sticker->getContentSize();
    const int w = int(size.width), h = int(size.height);
    sticker->setPosition(size.width * 0.5f, size.height * 0.5f);
    for (engine::RenderTexture* layer : {sticker->getBorderRenderTexture(), sticker->getShadowRenderTexture()}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->getSprite()->getTexture(), layer->getTexture()) << "shown from the render target itself";
    }
    engine::Image* before = testdata::drawToImage(sticker, w, h);
    ASSERT_NE(before, nullptr);
    // The bytes are copied out now, to be compared with a second drawing made after the context is
    // replaced.
    const std::vector<uint8_t> pixels(before->getData(), before->getData() + before->getDataSize());
    // Guards the final comparison: two blank images would be equal too.
    ASSERT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v != 0; }));

    loseAndRecoverContext();
    engine::Image* after = testdata::drawToImage(sticker, w, h);
    ASSERT_NE(after, nullptr);
    // Compared byte for byte with no tolerance, so a lost or slightly altered layer fails.
    EXPECT_TRUE(std::vector<uint8_t>(after->getData(), after->getData() + after->getDataSize()) == pixels)
        << "the outline and the shadow as they were";
}
