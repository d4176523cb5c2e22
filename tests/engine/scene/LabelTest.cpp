// Text labels: size for the font size, texture at 2 pixels per unit, colour, re-rendering only on
// change, UTF-8, and what they draw.
#include "engine/scene/Label.h"

#include "support/GLFixture.h"
#include "support/TestData.h"
#include "engine/render/Texture.h"

namespace {

using engine::Label;
using engine::Vec2;

// Checks text labels in two ways: by their getters (content size, texture, render count) and by
// what they draw. For drawing, a label goes through testdata::drawToImage into an image, and inkOf
// reduces that image to a few numbers, so tests compare amounts and colour limits instead of exact
// glyph shapes. The expected sizes are ranges or ratios for the same reason.
class LabelTest : public GLFixture {};

// What is left of an image after inkOf. The maxima are taken per channel, so maxR and maxG can
// come from different pixels.
struct Ink {
    int pixels = 0;
    int maxR = 0, maxG = 0, maxB = 0, maxA = 0;
};

Ink inkOf(engine::Image* image)
{
    Ink ink;
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x) {
            engine::Rgba c = image->getPixel(x, y);
            // Only pixels more than half opaque count, which leaves out the faint edges of glyphs;
            // alpha 128 itself does not count.
            if (c.a > 128) ++ink.pixels;
            ink.maxR = std::max<int>(ink.maxR, c.r);
            ink.maxG = std::max<int>(ink.maxG, c.g);
            ink.maxB = std::max<int>(ink.maxB, c.b);
            ink.maxA = std::max<int>(ink.maxA, c.a);
        }
    return ink;
}

TEST_F(LabelTest, SizeFollowsTheFontSizeAndTheTextureIsTwicePerUnit)
{
    for (float size : {11.f, 22.f, 40.f}) {
        Label* label = Label::create("Pencil", "ChalkboardSE-Bold", size);
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(testing::Message() << "font size " << size);
        const engine::Size content = label->getContentSize();
        EXPECT_GE(content.height, size);
        // For font size 22 the height must lie between 22 and 34 units.
        EXPECT_LE(content.height, size * 1.5f + 1);
        EXPECT_GT(content.width, size * 2);
        ASSERT_NE(label->getTexture(), nullptr);
        // The cast drops a fraction: a width of 30.3 units would mean 60 pixels.
        EXPECT_EQ(label->getTexture()->getPixelsWide(), static_cast<int>(content.width * 2));
        EXPECT_EQ(label->getTexture()->getPixelsHigh(), static_cast<int>(content.height * 2));
    }
}

TEST_F(LabelTest, DrawsTintedInk)
{
    Label* label = Label::create("Stamp", "ChalkboardSE-Bold", 22);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2());
    label->setScale(2);   // one texel per pixel
    // The 2 extra pixels make up for the fraction lost in the cast and leave a small margin.
    const int w = static_cast<int>(label->getContentSize().width * 2) + 2;
    const int h = static_cast<int>(label->getContentSize().height * 2) + 2;

    engine::Image* white = testdata::drawToImage(label, w, h);
    ASSERT_NE(white, nullptr);
    Ink ink = inkOf(white);
    EXPECT_GT(ink.pixels, 200);
    EXPECT_GE(ink.maxR, 250);
    EXPECT_GE(ink.maxB, 250);

    label->setColor({255, 0, 0});
    Ink red = inkOf(testdata::drawToImage(label, w, h));
    // Tinting changes the colour but not the coverage, so the ink count stays the same within 2
    // pixels.
    EXPECT_NEAR(red.pixels, ink.pixels, 2);
    EXPECT_GE(red.maxR, 250);
    EXPECT_LE(red.maxG, 2);
    EXPECT_LE(red.maxB, 2);

    label->setOpacity(0);
    EXPECT_EQ(inkOf(testdata::drawToImage(label, w, h)).maxA, 0);
}

TEST_F(LabelTest, TextComesBackAfterALostContext)
{
    Label* label = Label::create("Back", "ChalkboardSE-Bold", 22);
    ASSERT_NE(label, nullptr);
    // The extra reference keeps the label alive through the context loss; the release at the end
    // balances it.
    label->retain();
    label->setAnchorPoint(Vec2());
    const int w = static_cast<int>(label->getContentSize().width) + 1;
    const int h = static_cast<int>(label->getContentSize().height) + 1;
    const int before = inkOf(testdata::drawToImage(label, w, h)).pixels;
    ASSERT_GT(before, 20);
    loseAndRecoverContext();
    EXPECT_EQ(inkOf(testdata::drawToImage(label, w, h)).pixels, before);
    label->release();
}

TEST_F(LabelTest, RendersAgainOnlyWhenTheTextChanges)
{
    Label* label = Label::create("12", "ChalkboardSE-Bold", 20);
    ASSERT_NE(label, nullptr);
    const unsigned first = label->getRenderCount();
    engine::Texture* texture = label->getTexture();
    const float narrow = label->getContentSize().width;

    // Setting an equal string must keep the very same texture object, not just an equal one.
    label->setString("12");
    EXPECT_EQ(label->getRenderCount(), first);
    EXPECT_EQ(label->getTexture(), texture);

    label->setString("12345");
    EXPECT_EQ(label->getRenderCount(), first + 1);
    // Five digits against two give about 2.5 times the width, so twice is a safe lower bound.
    EXPECT_GT(label->getContentSize().width, narrow * 2);

    label->setFontSize(20);   // unchanged
    EXPECT_EQ(label->getRenderCount(), first + 1);
    label->setFontSize(40);
    EXPECT_EQ(label->getRenderCount(), first + 2);
}

TEST_F(LabelTest, Utf8AndEmptyText)
{
    // The literal is split before the e because a hex escape takes in every hex digit after it,
    // and e is one.
    Label* accented = Label::create("Gr\xC3\xBC\xC3\x9F" "e", "ChalkboardSE-Bold", 20);   // Grüße
    Label* plain = Label::create("Gruse", "ChalkboardSE-Bold", 20);
    ASSERT_NE(accented, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(accented->getString(), "Gr\xC3\xBC\xC3\x9F" "e");
    // The text is 7 bytes but 5 characters; drawn byte by byte it would come out wider than the
    // 30% allowed here.
    EXPECT_NEAR(accented->getContentSize().width, plain->getContentSize().width, plain->getContentSize().width * 0.3);

    Label* empty = Label::create("", "ChalkboardSE-Bold", 20);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), engine::Size());
    EXPECT_EQ(empty->getTexture(), nullptr);
    empty->setString("x");
    EXPECT_GT(empty->getContentSize().width, 0);
    // Going back to empty must also drop the size left by "x".
    empty->setString("");
    EXPECT_EQ(empty->getContentSize(), engine::Size());

    Label* twoLines = Label::create("a\nb", "ChalkboardSE-Bold", 20);
    Label* oneLine = Label::create("a", "ChalkboardSE-Bold", 20);
    EXPECT_FLOAT_EQ(twoLines->getContentSize().height, 2 * oneLine->getContentSize().height);
}

} // namespace
