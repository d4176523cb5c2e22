// A lost GL context: after a new context and recovery, cached pictures, run-time pictures kept
// by the cache and render textures with strokes draw the same pixels as before.
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <GLES2/gl2.h>

using engine::Rgba;

namespace {

// Fixture that writes its pictures to disk and builds one scene from them, which the tests then
// carry through different kinds of context loss. Sprites load by path, so the files must exist
// before buildScene() or stroke() runs.
class ContextLoss : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be tested here
        // before any further work.
        if (IsSkipped()) return;
        m_dir = tempDir();
        // Red and green change with x and y, so shifted or flipped pixels show up in a comparison.
        // The largest values, 230 and 225, still fit a byte. The right half is translucent to
        // bring blending in.
        rendertest::makeImage(24, 16, [](int x, int y) {
            return Rgba{uint8_t(x * 10), uint8_t(y * 15), 200, uint8_t(x < 12 ? 255 : 140)};
        })->saveToFile(m_dir + "picture.png", true);
        // A soft round brush, as the drawing studio's pens are.
        rendertest::makeImage(8, 8, [](int x, int y) {
            const float dx = x + 0.5f - 4, dy = y + 0.5f - 4;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to radius 2, then a linear fall to zero at radius 4: at d = 3 the alpha is
            // 127.
            return Rgba{255, 255, 255, uint8_t(d < 2 ? 255 : d < 4 ? 255 * (4 - d) / 2 : 0)};
        })->saveToFile(m_dir + "brush.png", true);
    }

    // A stroke from (10, 10) to (110, 70) in `rt`, one stamp per unit, as a pen lays it down.
    void stroke(engine::RenderTexture* rt, engine::Rgb color, engine::BlendFunc blend)
    {
        engine::Sprite* brush = engine::make<engine::Sprite>(m_dir + "brush.png");
        brush->setColor(color);
        brush->setBlendFunc(blend);
        brush->setScale(2);
        rt->begin();
        // The path is about 116.6 units long, so 116 steps are roughly a unit apart. The last
        // stamp, i = 115, lands near (109.1, 69.5), just short of the end point.
        for (int i = 0; i < 116; ++i) {
            brush->setPosition(10 + i * 100.0f / 116, 10 + i * 60.0f / 116);
            rt->visitNode(brush);
        }
        rt->end();
    }

    // The scene: a cached picture, a run-time picture in the cache, a canvas with strokes.
    engine::RenderTexture* buildScene()
    {
        engine::Layer* layer = engine::make<engine::Layer>();
        layer->addChild(engine::make<engine::ColorLayer>(Rgba{40, 40, 40, 255}));
        engine::Sprite* picture = engine::make<engine::Sprite>(m_dir + "picture.png");
        picture->setPosition(60, 400);
        picture->setScale(3);
        layer->addChild(picture);
        auto* generated = rendertest::makeImage(6, 6, [](int x, int y) {
            return Rgba{uint8_t(40 * x), 255, uint8_t(40 * y), 255};
        });
        // This picture exists only in memory under a cache key, with no file to load it from
        // again.
        engine::Sprite* made = engine::make<engine::Sprite>(engine::TextureCache::instance()->addImage(generated, "made"));
        made->setPosition(250, 400);
        made->setScale(8);
        layer->addChild(made);

        engine::RenderTexture* canvas = engine::make<engine::RenderTexture>(160, 120);
        canvas->setPosition(160, 200);
        stroke(canvas, {255, 0, 0}, engine::BlendFunc::kPremultiplied);
        // The same path again, so blue covers the red stroke beneath it.
        stroke(canvas, {0, 0, 255}, engine::BlendFunc::kPremultiplied);
        // begin() rather than beginWithClear(), because the strokes already on the canvas have to
        // stay.
        canvas->begin();
        engine::Sprite* eraser = engine::make<engine::Sprite>(m_dir + "brush.png");
        eraser->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
        eraser->setScale(3);
        // Exactly on the strokes: stamp 58 of 116 falls at (60, 40). At scale 3 the brush's opaque
        // core has a radius of 6, so the centre is erased completely.
        eraser->setPosition(60, 40);
        canvas->visitNode(eraser);
        canvas->end();
        layer->addChild(canvas);

        engine::Scene* scene = engine::make<engine::Scene>();
        scene->addChild(layer);
        engine::SceneRunner::instance()->runWithScene(scene);
        return canvas;
    }

    // Counts exact mismatches, with no tolerance. Only the size of `a` is read, so both images
    // must have the same dimensions.
    static int differingPixels(const engine::Image& a, const engine::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x) n += !(a.getPixel(x, y) == b.getPixel(x, y));
        return n;
    }

    // File names are appended with no separator, so the string has to end in one for the files to
    // land inside the directory.
    std::string m_dir;
};

TEST_F(ContextLoss, RecoveredContextDrawsTheSamePixels)
{
    engine::RenderTexture* canvas = buildScene();
    // Held by RefPtr because both images are compared again after the context was replaced and
    // another frame drawn.
    engine::RefPtr<engine::Image> before(frame());
    engine::RefPtr<engine::Image> canvasBefore(canvas->newImage());
    // The frame shows all three kinds of picture (not an empty window that trivially matches).
    EXPECT_FALSE(pixelNear(*before, 120, 960 - 1 - 800, {40, 40, 40, 255}, 10));
    // The window has two pixels per design unit and image rows count from the top: the sprite at
    // (250, 400) is found at x = 500, row 960 - 1 - 800 = 159.
    EXPECT_FALSE(pixelNear(*before, 500, 960 - 1 - 800, {40, 40, 40, 255}, 10));
    // The canvas is 120 high, so y = 16 is row 103. A tenth of the way along the path is (20, 16),
    // where blue must lie on top.
    EXPECT_TRUE(pixelNear(*canvasBefore, 20, 119 - 16, {0, 0, 255, 255}, 2)) << "the second stroke";
    EXPECT_TRUE(pixelNear(*canvasBefore, 60, 119 - 40, {0, 0, 0, 0}, 0)) << "the eraser's hole";

    loseAndRecoverContext();
    engine::RefPtr<engine::Image> after(frame());
    EXPECT_EQ(differingPixels(*before, *after), 0);
    // The canvas is also compared directly, pixel for pixel, apart from how the scene places and
    // scales it.
    EXPECT_EQ(differingPixels(*canvasBefore, *canvas->newImage()), 0);

    // The recovered canvas takes new strokes.
    stroke(canvas, {0, 255, 0}, engine::BlendFunc::kPremultiplied);
    // The new stroke crosses the erased hole, so green there can only come from drawing after the
    // recovery.
    EXPECT_TRUE(pixelNear(*canvas->newImage(), 60, 119 - 40, {0, 255, 0, 255}, 2));
}

TEST_F(ContextLoss, UnpreservedCanvasComesBackEmptyAndUsable)
{
    engine::RenderTexture* canvas = buildScene();
    frame();
    // Lost without warning: no copy was taken.
    auto fresh = engine::HeadlessGLContext::create(kWindowWidth, kWindowHeight);
    ASSERT_TRUE(fresh);
    // The new context must be current before recovery, since GL objects are created in whichever
    // context is current.
    engine::GLContext::setCurrent(fresh.get());
    engine::recoverGLContext();
    engine::Image* image = canvas->newImage();
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelNear(*image, 60, 119 - 40, {0, 0, 0, 0}, 0));
    stroke(canvas, {0, 255, 0}, engine::BlendFunc::kPremultiplied);
    EXPECT_TRUE(pixelNear(*canvas->newImage(), 60, 119 - 40, {0, 255, 0, 255}, 2));
    frame();
    // `fresh` is local and dies with this body, before the fixture's TearDown. Scene, cached
    // textures and pooled objects are therefore let go first, while their context is still
    // current, and only then is it unset.
    engine::SceneRunner::resetForTests();
    engine::TextureCache::destroyInstance();
    engine::FramePool::current().drain();
    engine::GLContext::setCurrent(nullptr);
}

TEST_F(ContextLoss, PreservedCanvasSavesFromItsCopyWhileTheContextIsGone)
{
    engine::RenderTexture* canvas = buildScene();
    // Read while the context still counts as alive, as the reference for the saved file.
    engine::RefPtr<engine::Image> before(canvas->newImage());
    // The copy has to be taken before the generation changes; afterwards the canvas has nothing
    // else to save from.
    engine::preserveGLContents();
    engine::bumpGLContextGeneration();   // the context is gone; nothing recovered yet
    const std::string path = m_dir + "saved.png";
    ASSERT_TRUE(canvas->saveToFile(path, true));
    engine::Image saved;
    ASSERT_TRUE(saved.init(path));
    // Mismatches are counted so that a bad save reports one number instead of up to 160 * 120 =
    // 19200 failures.
    int wrong = 0;
    for (int y = 0; y < saved.getHeight(); ++y)
        for (int x = 0; x < saved.getWidth(); ++x) wrong += !pixelNear(saved, x, y, before->getPixel(x, y), 2);
    EXPECT_EQ(wrong, 0);
    // Recovers before the body ends, so that the fixture's teardown does not start with the
    // context still marked as lost.
    engine::recoverGLContext();
}

} // namespace
