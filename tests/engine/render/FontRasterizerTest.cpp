// Glyph rasterisation: font lookup by name, line metrics, UTF-8, lines and alignment.
#include "engine/render/FontRasterizer.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using engine::FontRasterizer;
using engine::TextAlignment;
using engine::TextBitmap;

const char* const kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kDejaVuPlain = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct InkBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

InkBox inkBox(const TextBitmap& b, int threshold = 64)
{
    InkBox box;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y) >= threshold) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
    return box;
}

// The pixels inside the ink box, row by row.
std::vector<uint8_t> inkPixels(const TextBitmap& b)
{
    InkBox box = inkBox(b, 1);
    std::vector<uint8_t> pixels;
    for (int y = box.minY; y <= box.maxY; ++y)
        for (int x = box.minX; x <= box.maxX; ++x) pixels.push_back(b.at(x, y));
    return pixels;
}

TextBitmap render(const std::string& text, float size, TextAlignment alignment = TextAlignment::Left,
                  const std::string& font = "ChalkboardSE-Bold")
{
    TextBitmap bitmap;
    EXPECT_TRUE(FontRasterizer::shared().rasterize(text, font, size, alignment, bitmap)) << text;
    return bitmap;
}

TEST(FontRasterizer, ResolvesFontNamesToFiles)
{
    ASSERT_EQ(access(kDejaVuBold, R_OK), 0) << "fonts-dejavu-core is not installed";
    std::string comic = FontRasterizer::resolveFontFile("ChalkboardSE-Bold");
    EXPECT_NE(comic.find("ComicNeue-Bold"), std::string::npos) << comic;
    EXPECT_EQ(access(comic.c_str(), R_OK), 0) << comic;

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"Helvetica", kDejaVuBold},
        {"", kDejaVuBold},
        {"chalkboardse-bold", kDejaVuBold},   // names are exact
        {kDejaVuPlain, kDejaVuPlain},         // a path is used as it stands
        {"/no/such/font.ttf", kDejaVuBold},
        {"Missing.ttf", kDejaVuBold},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontRasterizer::resolveFontFile(c.name), c.expected) << "font name \"" << c.name << "\"";
}

TEST(FontRasterizer, LineHeightFollowsTheSize)
{
    for (const char* font : {"ChalkboardSE-Bold", "Helvetica"}) {
        for (float size : {11.f, 22.f, 44.f, 88.f}) {
            TextBitmap b = render("Hello", size, TextAlignment::Left, font);
            SCOPED_TRACE(testing::Message() << font << " at " << size << " px");
            EXPECT_EQ(b.lineCount, 1);
            EXPECT_EQ(b.height, b.lineHeight);
            EXPECT_GE(b.lineHeight, size * 1.0f);
            EXPECT_LE(b.lineHeight, size * 1.5f + 1);
            EXPECT_GT(b.ascender, 0);
            EXPECT_LT(b.ascender, b.lineHeight);
            InkBox ink = inkBox(b);
            ASSERT_FALSE(ink.empty());
            // A capital H stands about 0.7 em tall; the ink sits inside the line.
            EXPECT_GE(ink.height(), size * 0.55f);
            EXPECT_LE(ink.maxY, b.ascender + 1);
            EXPECT_GE(b.width, size * 2);   // five letters
        }
    }
}

TEST(FontRasterizer, TextOfSeveralLinesAndAlignment)
{
    TextBitmap two = render("AB\nCD", 30);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_EQ(two.height, 2 * two.lineHeight);

    TextBitmap blank = render("\n", 30);
    EXPECT_EQ(blank.lineCount, 2);
    EXPECT_EQ(blank.height, 2 * blank.lineHeight);
    EXPECT_TRUE(inkBox(blank).empty());

    // The narrow first line moves inside the width of the wide second line.
    struct Case {
        TextAlignment alignment;
        float expectedCentreFraction;   // where the "i" sits across the bitmap
    } cases[] = {{TextAlignment::Left, 0.0f}, {TextAlignment::Center, 0.5f}, {TextAlignment::Right, 1.0f}};
    for (const Case& c : cases) {
        TextBitmap b = render("i\nWWWWWW", 30, c.alignment);
        TextBitmap firstLine = b;
        firstLine.height = b.lineHeight;   // look at the first line only
        InkBox ink = inkBox(firstLine);
        ASSERT_FALSE(ink.empty());
        float centre = (ink.minX + ink.maxX) * 0.5f / b.width;
        EXPECT_NEAR(centre, c.expectedCentreFraction, 0.1f) << "alignment " << static_cast<int>(c.alignment);
    }
}

TEST(FontRasterizer, RendersUtf8)
{
    // An accent adds ink above the plain letter; the fallback face covers what the first lacks.
    InkBox plain = inkBox(render("e", 40));
    InkBox accented = inkBox(render("\xC3\xA9", 40));   // é
    ASSERT_FALSE(accented.empty());
    EXPECT_LT(accented.minY, plain.minY - 3);

    // Ω is not in the hand font: it must come from the fallback face, not as the missing-glyph box.
    TextBitmap greek = render("\xCE\xA9", 40);
    TextBitmap fromFallback = render("\xCE\xA9", 40, TextAlignment::Left, kDejaVuBold);
    EXPECT_FALSE(inkBox(greek).empty());
    EXPECT_EQ(inkPixels(greek), inkPixels(fromFallback));   // line metrics differ, the glyph does not

    // Two code points, two glyphs: "ü" must not come out as two replacement glyphs.
    TextBitmap u = render("\xC3\xBC", 40);
    TextBitmap broken = render("\xC3\x28", 40);            // bad continuation byte
    EXPECT_LT(u.width, broken.width);
}

TEST(FontRasterizer, EmptyTextAndBadSizes)
{
    TextBitmap b;
    ASSERT_TRUE(FontRasterizer::shared().rasterize("", "ChalkboardSE-Bold", 20, TextAlignment::Left, b));
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 0);
    EXPECT_GT(b.lineHeight, 0);
    for (float size : {0.f, -3.f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(FontRasterizer::shared().rasterize("x", "ChalkboardSE-Bold", size, TextAlignment::Left, b))
            << size;
}

TEST(Utf8, DecodesAndReplacesMalformedBytes)
{
    struct Case {
        const char* input;
        std::u32string expected;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE3\x81\x82", U"\u3042"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},                 // truncated
        {"\xC0\xAF", U"\uFFFD\uFFFD"},       // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},   // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},   // past U+10FFFF
        {"a\xFFz", U"a\uFFFDz"},
    };
    for (const Case& c : cases) {
        std::u32string actual = engine::decodeUtf8(c.input);
        EXPECT_EQ(actual, c.expected) << "input bytes of \"" << testing::PrintToString(std::string(c.input)) << "\"";
    }
}

} // namespace
