// Drawing the running scene into the window: transforms down to pixels, the design space on the
// window's pixels, the fade through black, and how quads batch into draw calls.
#include "engine/base/RefPtr.h"
#include "engine/core/FadeTransition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

using engine::Rgba;
using rendertest::glPixel;

namespace {

class Window : public GLFixture {
protected:
    engine::Scene* runScene(engine::Node* content)
    {
        engine::Scene* scene = engine::make<engine::Scene>();
        scene->addChild(content);
        engine::SceneRunner::instance()->runWithScene(scene);
        return scene;
    }

    // A new scene runner on the fixture's window and renderer (it drains the frame pool).
    void freshRunner()
    {
        engine::SceneRunner::resetForTests();
        auto* runner = engine::SceneRunner::instance();
        runner->setRenderer(&renderer());
        runner->setFrameSize(engine::Size(kWindowWidth, kWindowHeight));
        runner->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
    }

    // Window pixel (x, y from the bottom) is near `expected`.
    static ::testing::AssertionResult at(const engine::Image& window, int x, int y, Rgba expected, int tol = 2)
    {
        return pixelNear(window, x, window.getHeight() - 1 - y, expected, tol);
    }
};

TEST_F(Window, RotatedScaledAnchoredSpriteInAScaledLayerLandsOnItsPixels)
{
    // 20 × 10 units (40 × 20 pixels at 2 per unit): red left half, green right half.
    const std::string path = tempDir() + "tile.png";
    rendertest::makeImage(40, 20, [](int x, int) {
        return x < 20 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    })->saveToFile(path, true);

    engine::Layer* layer = engine::make<engine::Layer>();   // 320 × 480, scaled about its centre
    layer->setScale(2);
    engine::Sprite* sprite = engine::make<engine::Sprite>(path);
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint(engine::Vec2(0.25f, 0.5f));
    sprite->setRotation(90);   // clockwise: the red (left) half ends on top
    sprite->setScale(1.5f);
    sprite->setPosition(100, 150);
    layer->addChild(sprite);
    runScene(layer);
    engine::Image* window = frame();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->getWidth(), kWindowWidth);
    ASSERT_EQ(window->getHeight(), kWindowHeight);

    // Sprite corners in the layer: x 92.5–107.5, y 127.5–157.5; world = 2 p − (160, 240):
    // x 25–55, y 15–75 units, i.e. pixels x 50–110, y 30–150; red above y 90.
    struct Case { int x, y; Rgba color; };
    const Case cases[] = {
        {80, 120, {255, 0, 0, 255}}, {52, 148, {255, 0, 0, 255}}, {108, 92, {255, 0, 0, 255}},
        {80, 60, {0, 255, 0, 255}},  {52, 32, {0, 255, 0, 255}},  {108, 87, {0, 255, 0, 255}},
        {47, 120, {0, 0, 0, 255}},   {113, 60, {0, 0, 0, 255}},   {80, 153, {0, 0, 0, 255}},
        {80, 27, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) EXPECT_TRUE(at(*window, c.x, c.y, c.color));
}

TEST_F(Window, DesignSpaceFillsWindowsOfOtherShapes)
{
    // NoBorder on a taller window: one scale (the larger ratio), design origin at the lower left.
    struct Case { int width, height; };
    for (const Case c : {Case{640, 1136}, Case{320, 480}, Case{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::SceneRunner::resetForTests();
        ASSERT_TRUE(context().resize(c.width, c.height));
        auto* runner = engine::SceneRunner::instance();
        runner->setRenderer(&renderer());
        runner->setFrameSize(engine::Size(float(c.width), float(c.height)));
        runner->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        const float scale = std::max(c.width / 320.0f, c.height / 480.0f);

        engine::Layer* layer = engine::make<engine::Layer>();
        engine::ColorLayer* corner = engine::make<engine::ColorLayer>(Rgba{0, 0, 255, 255}, 10, 10);
        corner->setPosition(200, 20);
        layer->addChild(corner);
        runScene(layer);
        engine::Image* window = frame();
        ASSERT_EQ(window->getWidth(), c.width);
        ASSERT_EQ(window->getHeight(), c.height);
        const int x0 = int(200 * scale), x1 = int(210 * scale), y0 = int(20 * scale), y1 = int(30 * scale);
        EXPECT_TRUE(at(*window, (x0 + x1) / 2, (y0 + y1) / 2, {0, 0, 255, 255}));
        EXPECT_TRUE(at(*window, x0 + 1, y0 + 1, {0, 0, 255, 255}));
        EXPECT_TRUE(at(*window, x1 - 2, y1 - 2, {0, 0, 255, 255}));
        EXPECT_TRUE(at(*window, x0 - 2, y0 + 1, {0, 0, 0, 255}));
        EXPECT_TRUE(at(*window, x1 + 1, y1 + 1, {0, 0, 0, 255}));
    }
}

// A letter-boxed window (landscape and too tall): a layer that spills past the game on every side
// shows only on the game; the bars are the plain bar colour in every frame, whatever the clear
// colour is.
TEST_F(Window, LetterBoxedWindowsShowNothingOfTheGameInTheBars)
{
    struct Case { int width, height; };
    for (const Case c : {Case{1280, 720}, Case{400, 1000}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::SceneRunner::resetForTests();
        ASSERT_TRUE(context().resize(c.width, c.height));
        auto* runner = engine::SceneRunner::instance();
        runner->setRenderer(&renderer());
        runner->setFrameSize(engine::Size(float(c.width), float(c.height)));
        runner->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        renderer().setClearColor(engine::RgbaF(0.5f, 0, 0.5f, 1));
        engine::Layer* layer = engine::make<engine::Layer>();
        engine::ColorLayer* spill = engine::make<engine::ColorLayer>(Rgba{0, 255, 0, 255}, 2000, 2000);
        spill->setPosition(-1000, -1000);
        layer->addChild(spill);
        runScene(layer);
        engine::Image* window = frame();
        const float scale = std::min(c.width / 320.0f, c.height / 480.0f);
        const int left = int((c.width - 320 * scale) / 2), bottom = int((c.height - 480 * scale) / 2);
        EXPECT_TRUE(at(*window, c.width / 2, c.height / 2, {0, 255, 0, 255}));
        EXPECT_TRUE(at(*window, left + 2, bottom + 2, {0, 255, 0, 255}));
        const Rgba bar = engine::SceneRunner::kBarColour;
        if (left > 2) {
            EXPECT_TRUE(at(*window, left - 2, c.height / 2, bar));
            EXPECT_TRUE(at(*window, c.width - left + 1, c.height / 2, bar));
            EXPECT_TRUE(at(*window, 0, 0, bar));
        }
        if (bottom > 2) {
            EXPECT_TRUE(at(*window, c.width / 2, bottom - 2, bar));
            EXPECT_TRUE(at(*window, c.width / 2, c.height - bottom + 1, bar));
            EXPECT_TRUE(at(*window, c.width - 1, c.height - 1, bar));
        }
    }
    renderer().setClearColor(engine::RgbaF(0, 0, 0, 1));
}

TEST_F(Window, FadeTransitionGoesThroughBlack)
{
    engine::ColorLayer* first = engine::make<engine::ColorLayer>(Rgba{255, 0, 0, 255});
    runScene(first);
    EXPECT_TRUE(at(*frame(), 320, 480, {255, 0, 0, 255}));

    engine::Scene* next = engine::make<engine::Scene>();
    next->addChild(engine::make<engine::ColorLayer>(Rgba{0, 255, 0, 255}));
    engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(1.0f, next));
    // Brightness of the centre pixel at each frame: red falls to black, then green rises.
    std::vector<int> red, green;
    for (int i = 0; i < 70; ++i) {
        const Rgba c = glPixel(*frame(), 320, 480);
        red.push_back(c.r);
        green.push_back(c.g);
    }
    const auto darkest = std::min_element(red.begin(), red.begin() + 40) - red.begin();
    EXPECT_NEAR(darkest, 30, 3);
    EXPECT_LE(red[darkest] + green[darkest], 20);
    for (int i = 1; i < darkest; ++i) EXPECT_LE(red[i], red[i - 1]) << "frame " << i;
    for (int i = 1; i < darkest; ++i) EXPECT_EQ(green[i], 0) << "frame " << i;
    EXPECT_GT(red[10], 100);
    EXPECT_GT(green[45], 100);
    EXPECT_EQ(green.back(), 255);
    EXPECT_EQ(red.back(), 0);
}

TEST_F(Window, QuadsBatchIntoOneCallPerRunOfTextureAndBlend)
{
    // Held: every case starts with a fresh scene runner, which drains the pool.
    engine::RefPtr<engine::Texture> heldA(rendertest::solidTexture(4, 4, {255, 0, 0, 128}));
    engine::RefPtr<engine::Texture> heldB(rendertest::solidTexture(4, 4, {0, 0, 255, 128}));
    engine::RefPtr<engine::Texture> heldOpaque(rendertest::solidTexture(4, 4, {0, 255, 0, 255}));
    engine::Texture *a = heldA.get(), *b = heldB.get(), *opaque = heldOpaque.get();
    const engine::BlendFunc additive{1, 1};
    // Each item: a texture (or null for a colour layer) and a blend function.
    struct Item { engine::Texture* texture; engine::BlendFunc blend; uint8_t opacity; };
    struct Case { const char* name; std::vector<Item> items; unsigned calls; };
    const engine::BlendFunc over = engine::BlendFunc::kPremultiplied;
    std::vector<Case> cases = {
        {"one texture", std::vector<Item>(200, Item{a, over, 255}), 1},
        {"two runs", {{a, over, 255}, {a, over, 255}, {b, over, 255}, {b, over, 255}}, 2},
        {"alternating textures", {{a, over, 255}, {b, over, 255}, {a, over, 255}, {b, over, 255}}, 4},
        {"blend change splits", {{a, over, 255}, {a, additive, 255}, {a, over, 255}}, 3},
        {"colour layers batch together", {{nullptr, over, 100}, {nullptr, over, 100}, {a, over, 255}}, 2},
        // Opaque at full opacity draws with blending off; faded it blends: two runs.
        {"opaque picture", {{opaque, over, 255}, {opaque, over, 255}, {opaque, over, 128}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRunner();
        engine::Layer* layer = engine::make<engine::Layer>();
        float x = 10;
        for (const Item& item : c.items) {
            engine::Node* node;
            if (item.texture) {
                engine::Sprite* sprite = engine::make<engine::Sprite>(item.texture);
                sprite->setBlendFunc(item.blend);
                node = sprite;
            } else {
                node = engine::make<engine::ColorLayer>(Rgba{0, 0, 0, 255}, 5, 5);
            }
            node->setOpacity(item.opacity);
            node->setPosition(x, 100);
            x += 1;
            layer->addChild(node);
        }
        runScene(layer);
        frame();
        EXPECT_EQ(renderer().getDrawCallCount(), c.calls);
    }
}

TEST_F(Window, FillCountsEachQuadsVisiblePixelsAsBlendedOrOpaque)
{
    // The window is 640 × 960 pixels for 320 × 480 units: 4 pixels a square unit.
    struct Case { const char* name; float x, y, w, h; uint8_t alpha; double blended, opaque; unsigned long quads; };
    const Case cases[] = {
        {"opaque full window", 0, 0, 320, 480, 255, 0, 640.0 * 960, 1},
        {"blended square", 10, 10, 20, 20, 128, 20 * 20 * 4, 0, 1},
        {"half off the left edge", -10, 10, 20, 20, 128, 10 * 20 * 4, 0, 1},
        {"wholly off screen", 400, 10, 20, 20, 255, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRunner();
        renderer().setFillCounting(true);
        engine::Layer* layer = engine::make<engine::Layer>();
        engine::ColorLayer* rect = engine::make<engine::ColorLayer>(Rgba{255, 0, 0, c.alpha}, c.w, c.h);
        rect->setPosition(c.x, c.y);
        layer->addChild(rect);
        runScene(layer);
        frame();
        const engine::FrameStats stats = renderer().getFrameStats();
        EXPECT_NEAR(stats.blendedPixels, c.blended, 1);
        EXPECT_NEAR(stats.opaquePixels, c.opaque, 1);
        EXPECT_EQ(stats.quads, c.quads);
        EXPECT_EQ(stats.drawCalls, 1u);
    }
    renderer().setFillCounting(false);
}

} // namespace
