// Picture text: layout by alignment and space, rebuilding, frames from the sprite-frame cache, and
// characters or pictures that are missing.
#include "game/fixtures/SceneFixture.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/ImageLabelSprite.h"

#include <string>
#include <vector>

using namespace clinic::kit;

namespace {

// The digit pictures, the point and the degree sign (all 20 × 30 stand-ins).
ImageLabelSprite* thermometerLabel()
{
    ImageLabelSprite* label = engine::make<clinic::kit::ImageLabelSprite>();
    // Digit 3, for instance, maps "3" to "bx_djz_3.png". Both temporary strings end with the
    // statement, so the label must not hold on to these pointers.
    for (int digit = 0; digit <= 9; ++digit)
        label->mapTextWithImageName(std::to_string(digit).c_str(), ("bx_djz_" + std::to_string(digit) + ".png").c_str());
    label->mapTextWithImageName(".", "zd.png");
    label->mapTextWithImageName("d", "zdu.png");
    return label;
}

// Left edges in glyph order, since the glyphs are anchored at (0, 0).
std::vector<float> glyphXs(const ImageLabelSprite* label)
{
    std::vector<float> xs;
    for (const auto& glyph : label->getGlyphs()) xs.push_back(glyph->getPositionX());
    return xs;
}

// Picture names in glyph order, so a comparison checks both the choice of pictures and their
// sequence.
std::vector<std::string> glyphPictures(const ImageLabelSprite* label)
{
    std::vector<std::string> pictures;
    for (const auto& glyph : label->getGlyphs()) pictures.push_back(pictureOf(glyph.get()));
    return pictures;
}

} // namespace

class ImageLabelSpriteTest : public SceneFixture {};

TEST_F(ImageLabelSpriteTest, GlyphsPerAlignmentAndSpace)
{
    struct Case {
        const char* text;
        float space;
        int alignment;
        std::vector<float> xs;
    };
    // Glyph i sits at start + i × (20 + space). Five glyphs without space total 100, so the start
    // is -50 centred, 0 left and -100 right. Two glyphs with space 4 total 48, so centred they
    // start at -24 and the second lands on 0.
    const Case cases[] = {
        {"36.1d", 0, ImageLabelSprite::kAlignCenter, {-50, -30, -10, 10, 30}},
        {"36.1d", 0, ImageLabelSprite::kAlignLeft, {0, 20, 40, 60, 80}},
        {"36.1d", 0, ImageLabelSprite::kAlignRight, {-100, -80, -60, -40, -20}},
        {"36.1d", 0, 7, {-100, -80, -60, -40, -20}}, // any other value ends at the origin
        // The total counts a space after the last glyph: centred text sits space ÷ 2 left of centre.
        {"38", 4, ImageLabelSprite::kAlignCenter, {-24, 0}},
        {"38", 4, ImageLabelSprite::kAlignLeft, {0, 24}},
        {"", 0, ImageLabelSprite::kAlignCenter, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\" space " << c.space << " alignment " << c.alignment);
        // A new label for each case, so no glyphs or alignment carry over from the case before.
        ImageLabelSprite* label = thermometerLabel();
        label->setTextWithSpace(c.text, c.space, ImageLabelSprite::kFileTypeImage, c.alignment);
        EXPECT_EQ(c.xs, glyphXs(label));
        // Each glyph must also be a child of the label, and nothing else may be; for the empty
        // text both counts are zero.
        EXPECT_EQ(c.xs.size(), label->getChildrenCount());
        EXPECT_EQ(engine::Vec2(0, 0), label->getAnchorPoint());
        for (const auto& glyph : label->getGlyphs()) {
            EXPECT_EQ(label, glyph->getParent());
            // With the corner as anchor, x is the left edge: the centred row from -50 to 30 ends
            // at 30 + 20 = 50, even on both sides of the origin.
            EXPECT_EQ(engine::Vec2(0, 0), glyph->getAnchorPoint());
            EXPECT_EQ(0, glyph->getPositionY());
        }
    }
}

TEST_F(ImageLabelSpriteTest, PicturesFollowTheTextAndANewTextReplacesTheOld)
{
    ImageLabelSprite* label = thermometerLabel();
    label->setTextWithSpace("36.1d", 0, ImageLabelSprite::kFileTypeImage, ImageLabelSprite::kAlignCenter);
    EXPECT_EQ((std::vector<std::string>{"bx_djz_3.png", "bx_djz_6.png", "zd.png", "bx_djz_1.png", "zdu.png"}),
              glyphPictures(label));
    label->setTextWithSpace("9", 0, ImageLabelSprite::kFileTypeImage, ImageLabelSprite::kAlignCenter);
    EXPECT_EQ(std::vector<std::string>{"bx_djz_9.png"}, glyphPictures(label));
    // Counted apart from the glyph list, because the five old sprites could leave that list and
    // still hang on the label as children.
    EXPECT_EQ(1u, label->getChildrenCount());
    label->setTextWithSpace("", 0, ImageLabelSprite::kFileTypeImage, ImageLabelSprite::kAlignCenter);
    EXPECT_TRUE(label->getGlyphs().empty());
    EXPECT_EQ(0u, label->getChildrenCount());
}

TEST_F(ImageLabelSpriteTest, ALaterMappingReplacesTheEarlierOne)
{
    ImageLabelSprite* label = thermometerLabel();
    // The label already maps "1" to bx_djz_1.png; the second call for the same character must win.
    label->mapTextWithImageName("1", "bx_djz_7.png");
    label->setTextWithSpace("1", 0, ImageLabelSprite::kFileTypeImage, ImageLabelSprite::kAlignLeft);
    EXPECT_EQ(std::vector<std::string>{"bx_djz_7.png"}, glyphPictures(label));
}

TEST_F(ImageLabelSpriteTest, FramesComeFromTheSpriteFrameCache)
{
    // The frames are cut from this texture, so it has to be loaded before they are made.
    engine::Texture* texture = engine::TextureCache::instance()->addImage("tool_nubmerbar.png");
    ASSERT_NE(nullptr, texture);
    // Two frames of different widths cut from one picture.
    engine::SpriteFrameCache::instance()->addSpriteFrame(
        engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, 10, 20)), "narrow");
    engine::SpriteFrameCache::instance()->addSpriteFrame(
        engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, 30, 20)), "wide");
    ImageLabelSprite* label = engine::make<clinic::kit::ImageLabelSprite>();
    label->mapTextWithImageName("n", "narrow");
    label->mapTextWithImageName("w", "wide");
    // With kFileTypeFrame the mapped names are keys in the sprite-frame cache, here "narrow" and
    // "wide", instead of picture files.
    label->setTextWithSpace("nw", 0, ImageLabelSprite::kFileTypeFrame, ImageLabelSprite::kAlignLeft);
    ASSERT_EQ(2u, label->getGlyphs().size());
    // Each glyph is placed as if all were as wide as itself: the wide one at 1 × 30.
    EXPECT_EQ((std::vector<float>{0, 30}), glyphXs(label));
    // The width comes from the frame's own rectangle, not from the whole texture or the narrow
    // glyph. Placing by a running sum of widths would have put this glyph at 10 rather than 30.
    EXPECT_EQ(30, label->getGlyphs()[1]->getContentSize().width);
}

TEST_F(ImageLabelSpriteTest, UnmappedCharactersAndMissingPicturesAreLeftOut)
{
    setPictures({"zd.png"});
    ImageLabelSprite* label = thermometerLabel();
    label->setTextWithSpace("3x7.5", 0, ImageLabelSprite::kFileTypeImage, ImageLabelSprite::kAlignLeft);
    EXPECT_EQ((std::vector<std::string>{"bx_djz_3.png", "bx_djz_7.png", "bx_djz_5.png"}), glyphPictures(label));
    // A character left out takes no place in the row: the digits close up to 0, 20 and 40, where
    // their indexes in the text (0, 2 and 4) would give 0, 40 and 80.
    EXPECT_EQ((std::vector<float>{0, 20, 40}), glyphXs(label));
    // Null counts as empty text: it must not crash, and it clears the three glyphs of the text
    // before.
    label->setTextWithSpace(nullptr, 0, ImageLabelSprite::kFileTypeImage, ImageLabelSprite::kAlignLeft);
    EXPECT_TRUE(label->getGlyphs().empty());
}
