// Sprites on pixels: texture rectangles in design units, and the screenshot path (a window-sized
// render texture at one pixel per unit, saved as RGB).
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <fstream>

using engine::Rgba;
using engine::Rect;

namespace {

using Sprites = GLFixture;

// Four horizontal bands of 10 pixels (5 units), top to bottom: red, green, blue, white.
Rgba band(int, int y)
{
    const Rgba colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    return colors[y / 10];
}

TEST_F(Sprites, TextureRectIsInUnitsFromTheTopLeft)
{
    const std::string path = tempDir() + "bands.png";
    rendertest::makeImage(20, 40, band)->saveToFile(path, true);
    engine::SpriteBatch* batch = engine::make<engine::SpriteBatch>(path, 29);
    ASSERT_TRUE(batch);
    engine::Texture* texture = batch->getTexture();
    const float T = texture->getContentSize().height, U = texture->getContentSize().width;
    ASSERT_EQ(T, 20);
    ASSERT_EQ(U, 10);

    // The lowest 7.5 units of the picture: half the blue band and the white one.
    engine::Sprite* fill = engine::make<engine::Sprite>(texture, Rect(0, T - 7.5f, U, 7.5f));
    EXPECT_EQ(fill->getContentSize(), engine::Size(10, 7.5f));
    fill->setAnchorPoint(engine::Vec2(0, 0));
    fill->setScale(2);   // one texel per pixel
    engine::RenderTexture* rt = engine::make<engine::RenderTexture>(20, 20);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(fill);
    rt->end();
    engine::Image* image = rt->newImage();
    // Rows from the top of the 20 × 20 image: 0–4 empty, 5–9 blue, 10–19 white.
    EXPECT_TRUE(pixelNear(*image, 10, 3, {0, 0, 0, 0}, 0));
    EXPECT_TRUE(pixelNear(*image, 10, 7, {0, 0, 255, 255}, 1));
    EXPECT_TRUE(pixelNear(*image, 10, 15, {255, 255, 255, 255}, 1));

    // Growing the rectangle upward, as a frame animation of a filling tube does.
    fill->setTextureRect(Rect(0, T - 12.5f, U, 12.5f));
    EXPECT_EQ(fill->getContentSize(), engine::Size(10, 12.5f));
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(fill);
    rt->end();
    image = rt->newImage();
    EXPECT_TRUE(pixelNear(*image, 10, 0, {0, 0, 255, 255}, 1)) << "top row of the picture band";
    EXPECT_TRUE(pixelNear(*image, 10, 19, {255, 255, 255, 255}, 1));
}

TEST_F(Sprites, ScreenshotOfTheWindowIsOnePixelPerUnitWithoutAlpha)
{
    const engine::Size win = engine::SceneRunner::instance()->getWinSize();
    ASSERT_EQ(win, engine::Size(320, 480));
    engine::ColorLayer* background = engine::make<engine::ColorLayer>(Rgba{0, 0, 128, 255});
    engine::ColorLayer* mark = engine::make<engine::ColorLayer>(Rgba{255, 255, 0, 255}, 20, 10);
    mark->setPosition(300, 0);   // lower-right corner
    engine::ColorLayer* faint = engine::make<engine::ColorLayer>(Rgba{255, 0, 0, 128}, 20, 10);
    faint->setPosition(0, 470);  // upper-left corner, half transparent over the background

    engine::RenderTexture* rt = engine::make<engine::RenderTexture>(int(win.width), int(win.height));
    rt->setPosition(win.width / 2, win.height / 2);
    rt->begin();
    for (engine::Node* node : {static_cast<engine::Node*>(background), static_cast<engine::Node*>(mark),
                               static_cast<engine::Node*>(faint)})
        rt->visitNode(node);
    rt->end();
    const std::string path = tempDir() + "0.png";
    ASSERT_TRUE(rt->saveToFile(path, false));

    std::ifstream in(path, std::ios::binary);
    std::vector<char> head(26);
    in.read(head.data(), 26);
    EXPECT_EQ(head[25], 2) << "truecolour without alpha";
    engine::Image saved;
    ASSERT_TRUE(saved.init(path));
    ASSERT_EQ(saved.getWidth(), 320);
    ASSERT_EQ(saved.getHeight(), 480);
    EXPECT_TRUE(pixelNear(saved, 310, 475, {255, 255, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(saved, 10, 5, {128, 0, 64, 255}, 2));
    EXPECT_TRUE(pixelNear(saved, 160, 240, {0, 0, 128, 255}, 0));
}

} // namespace
