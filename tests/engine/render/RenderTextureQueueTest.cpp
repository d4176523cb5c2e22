// Queued drawing into a render texture: the same pixels as drawing at once, and the queue reaches
// GL wherever the pixels are used (read, shown, drawn into, preserved) and is dropped by a clear.
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <functional>

using engine::Rgba;
using engine::RenderTexture;

namespace {

// Side of every render texture in these tests. It also turns node positions, counted from the
// bottom, into image rows, counted from the top, as kSize - 1 - y.
constexpr int kSize = 64;
constexpr Rgba kClear{0, 0, 0, 0};

class RenderTextureQueue : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // GLFixture::SetUp may have skipped the test. That does not leave this function by itself,
        // so without the return the pictures below would still be made.
        if (IsSkipped()) return;
        // Opaque to a distance of 2 from the centre, then fading to nothing at 4. The texel at (6,
        // 3) is about 2.55 away and gets alpha 184, so overlapping rims blend and show the order
        // they were drawn in.
        m_round.reset(rendertest::makeTexture(8, 8, [](int x, int y) {
            const float dx = x + 0.5f - 4, dy = y + 0.5f - 4;
            const float d = std::sqrt(dx * dx + dy * dy);
            return Rgba{255, 255, 255, uint8_t(d < 2 ? 255 : d < 4 ? 255 * (4 - d) / 2 : 0)};
        }));
        m_square.reset(rendertest::solidTexture(4, 4, {255, 255, 255, 90}));
        m_opaque.reset(rendertest::solidTexture(4, 4, {255, 255, 255, 255}));
    }

    // The pictures are let go before the fixture's own teardown. Left to the destructor, they
    // would go after it.
    void TearDown() override
    {
        m_round.reset();
        m_square.reset();
        m_opaque.reset();
        GLFixture::TearDown();
    }

    // A dab of `texture` tinted `color` at `point`.
    static engine::Sprite* dab(engine::Texture* texture, engine::Rgb color, engine::Vec2 point,
                               engine::BlendFunc blend = engine::BlendFunc::kPremultiplied)
    {
        engine::Sprite* sprite = engine::make<engine::Sprite>(texture);
        sprite->setColor(color);
        sprite->setBlendFunc(blend);
        sprite->setScale(2);
        sprite->setPosition(point);
        return sprite;
    }

    // Counts exact mismatches, with no tolerance. The loops run over the size of `a`, so `b` must
    // be at least as large.
    static int differingPixels(const engine::Image& a, const engine::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x) n += !(a.getPixel(x, y) == b.getPixel(x, y));
        return n;
    }

    // Counted: a frame drains the frame pool.
    engine::RefPtr<engine::Texture> m_round, m_square, m_opaque;
};

TEST_F(RenderTextureQueue, QueuedDrawingGivesThePixelsOfDrawingAtOnce)
{
    // Two pictures taking turns (as the light pen's core and glow do), colours changing, a solid
    // rectangle and an eraser dab cutting into what came before: order matters throughout.
    RenderTexture* queued = engine::make<RenderTexture>(kSize, kSize);
    RenderTexture* direct = engine::make<RenderTexture>(kSize, kSize);
    // Holds a reference to every node, so both textures draw the very same objects and a queued
    // node is still there when the queue is drawn.
    std::vector<engine::RefPtr<engine::Node>> nodes;
    for (int i = 0; i < 40; ++i) {
        engine::Texture* texture = (i % 2 ? m_square : m_round).get();
        const engine::Rgb color{uint8_t(i * 6), uint8_t(255 - i * 6), uint8_t(i % 3 * 120)};
        // The dabs run from (8, 10) to about (58.7, 45.1) in steps smaller than a dab, so
        // neighbours overlap and a swapped pair would change pixels.
        nodes.emplace_back(dab(texture, color, {8 + i * 1.3f, 10 + i * 0.9f}));
        if (i == 20) {
            engine::ColorLayer* band = engine::make<engine::ColorLayer>(engine::Rgba{30, 60, 200, 128}, 20, 6);
            band->setPosition(20, 30);
            nodes.emplace_back(band);
        }
    }
    // This blend adds nothing of its own and multiplies what is there by one minus the dab's
    // alpha. The opaque centre therefore leaves zero, and the black tint has no effect on the
    // result.
    nodes.emplace_back(dab(m_round.get(), {0, 0, 0}, {30, 28}, {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}));
    for (const auto& node : nodes) {
        // One texture gathers all the nodes into a single queue, while the other opens and closes
        // a drawing pass for each node.
        queued->queueNode(node.get());
        direct->begin();
        direct->visitNode(node.get());
        direct->end();
    }
    // Must come before newImage, which empties the queue. Without it the test could pass with
    // nothing ever having been queued.
    EXPECT_TRUE(queued->hasQueued());
    engine::RefPtr<engine::Image> expected(direct->newImage());
    engine::RefPtr<engine::Image> actual(queued->newImage());
    EXPECT_FALSE(queued->hasQueued()) << "reading drew the queue";
    // These two checks keep the comparison from passing on two blank pictures. Position y = 20 is
    // image row 43 and y = 28 is row 35.
    EXPECT_FALSE(pixelNear(*expected, 20, kSize - 1 - 20, kClear, 0)) << "something was drawn";
    EXPECT_TRUE(pixelNear(*expected, 30, kSize - 1 - 28, kClear, 0)) << "the eraser's hole";
    EXPECT_EQ(differingPixels(*expected, *actual), 0);
}

TEST_F(RenderTextureQueue, TheQueueIsDrawnWherePixelsAreUsedAndDroppedByAClear)
{
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    engine::Scene* scene = engine::make<engine::Scene>();
    engine::SceneRunner::instance()->runWithScene(scene);
    struct Case {
        const char* name;
        // What happens between queueing the dab and reading the texture back. For "read" it does
        // nothing, so the final newImage has to draw the queue.
        std::function<void(RenderTexture*)> then;
        Rgba expected;   // the texture's pixel under the dab afterwards
    };
    const Case cases[] = {
        {"read", [](RenderTexture*) {}, red},
        {"shown by a frame", [&](RenderTexture* rt) {
             scene->addChild(rt);
             engine::RefPtr<engine::Image> window(frame());
             rt->removeFromParent();
             // The texture's middle lands on the window's middle (design 320 × 480 on 640 × 960).
             EXPECT_TRUE(pixelNear(*window, kWindowWidth / 2, kWindowHeight / 2, red, 2)) << "the frame showed it";
         }, red},
        {"hidden in a frame", [&](RenderTexture* rt) {
             // Being hidden, the texture puts nothing on screen, yet the frame must still empty
             // its queue.
             rt->setVisible(false);
             scene->addChild(rt);
             frame();
             rt->removeFromParent();
             EXPECT_FALSE(rt->hasQueued());
         }, red},
        {"drawn into after", [this](RenderTexture* rt) {
             // The queued red has to be drawn before this green dab. If it came later, it would
             // cover the green and the pixel would read red.
             rt->begin();
             rt->visitNode(dab(m_opaque.get(), {0, 255, 0}, {32, 32}, engine::BlendFunc::kDisable));
             rt->end();
         }, green},
        {"merged into another", [&](RenderTexture* rt) {
             engine::RefPtr<RenderTexture> other(engine::make<RenderTexture>(kSize, kSize));
             // Centred in a texture of the same size, it lines up pixel for pixel, so the dab is
             // again found at (32, 32).
             rt->setPosition(kSize / 2, kSize / 2);
             other->begin();
             other->visitNode(rt);
             other->end();
             EXPECT_TRUE(pixelNear(*other->newImage(), 32, 32, red, 2)) << "the other texture";
         }, red},
        {"cleared", [](RenderTexture* rt) { rt->clear(0, 0, 0, 0); }, kClear},
        {"context lost", [this](RenderTexture* rt) { loseAndRecoverContext(); (void)rt; }, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference keeps the texture alive through the frames some cases run, since a frame
        // drains the pool, and through being removed from the scene.
        engine::RefPtr<RenderTexture> held(engine::make<RenderTexture>(kSize, kSize));
        RenderTexture* rt = held.get();
        rt->setPosition(160, 240);
        // Drawn with blending disabled, the opaque red replaces what is under it, so the expected
        // pixel does not depend on earlier contents.
        engine::RefPtr<engine::Sprite> red8(dab(m_opaque.get(), {255, 0, 0}, {32, 32}, engine::BlendFunc::kDisable));
        rt->queueNode(red8.get());
        c.then(rt);
        engine::RefPtr<engine::Image> image(rt->newImage());
        EXPECT_TRUE(pixelNear(*image, 32, 32, c.expected, 2));
        engine::FramePool::current().drain();
    }
}

} // namespace
