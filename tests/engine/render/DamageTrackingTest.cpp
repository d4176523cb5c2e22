// Partial frames on a real GL window: every kind of change a node can make, each frame drawn
// partially and checked against a full repaint pixel for pixel; nothing changed draws nothing;
// a change behind the tracker's back is caught and named.
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <GLES2/gl2.h>

#include <functional>

using engine::Rgb;
using engine::Rgba;

namespace {

class DamageTracking : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        if (IsSkipped()) return;
        renderer().setDamageTracking(true);
        renderer().setWindowBufferAge(1);
        renderer().setDamageChecking(true);
        renderer().setFillCounting(true);

        m_scene = engine::make<engine::Scene>();
        engine::Layer* layer = engine::make<engine::Layer>();
        m_scene->addChild(layer);
        engine::Sprite* background = engine::make<engine::Sprite>(rendertest::solidTexture(32, 48, {40, 60, 80, 255}));
        background->setScale(10);
        background->setPosition(160, 240);
        layer->addChild(background, -1);
        // Two overlapping sprites of half-transparent colours, so order and blending show.
        m_red = engine::make<engine::Sprite>(rendertest::solidTexture(40, 40, {255, 0, 0, 160}));
        m_red->setPosition(100, 100);
        m_red->setTag(1);
        layer->addChild(m_red, 1);
        m_green = engine::make<engine::Sprite>(rendertest::solidTexture(40, 40, {0, 255, 0, 160}));
        m_green->setPosition(120, 120);
        m_green->setTag(2);
        layer->addChild(m_green, 2);
        m_label = engine::make<engine::Label>("12", "DejaVu Sans", 20);
        m_label->setPosition(250, 400);
        layer->addChild(m_label, 3);
        m_canvas = engine::make<engine::RenderTexture>(50, 50);
        m_canvas->setPosition(240, 200);
        layer->addChild(m_canvas, 4);
        m_layer = layer;
        engine::SceneRunner::instance()->runWithScene(m_scene);
        frame(); // the first frame is drawn whole
    }

    // One frame; fails the test where the partial frame differs from a full repaint.
    engine::FrameStats frame()
    {
        engine::SceneRunner::instance()->mainLoop(1.0f / 60);
        if (std::optional<engine::DamageMismatch> m = renderer().takeDamageMismatch())
            ADD_FAILURE() << "pixel (" << m->x << ", " << m->y << ") differs from a full repaint; untracked: " << m->node;
        return renderer().getFrameStats();
    }

    static constexpr double kWindowPixels = double(kWindowWidth) * kWindowHeight;

    engine::Scene* m_scene = nullptr;
    engine::Layer* m_layer = nullptr;
    engine::Sprite* m_red = nullptr;
    engine::Sprite* m_green = nullptr;
    engine::Label* m_label = nullptr;
    engine::RenderTexture* m_canvas = nullptr;
};

TEST_F(DamageTracking, EveryKindOfChangeRedrawsItsPlaceAndMatchesAFullRepaint)
{
    engine::Sprite* dot = engine::make<engine::Sprite>(rendertest::solidTexture(6, 6, {255, 255, 255, 255}));
    dot->retain();
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"move", [&] { m_red->setPosition(104, 97); }},
        {"scale", [&] { m_red->setScale(1.3f); }},
        {"rotate", [&] { m_green->setRotation(30); }},
        {"anchor", [&] { m_green->setAnchorPoint({0.2f, 0.7f}); }},
        {"opacity", [&] { m_red->setOpacity(90); }},
        {"colour", [&] { m_green->setColor(Rgb{255, 128, 0}); }},
        {"hide", [&] { m_green->setVisible(false); }},
        {"show", [&] { m_green->setVisible(true); }},
        {"z-order swap", [&] { m_layer->reorderChild(m_red, 5); }},
        {"texture", [&] { m_red->setTexture(rendertest::solidTexture(40, 40, {0, 0, 255, 255})); }},
        {"texture rect", [&] { m_red->setTextureRect(engine::Rect(0, 0, 20, 30)); }},
        {"label text", [&] { m_label->setString("37.5"); }},
        {"render texture drawn into", [&] {
             dot->setPosition(10, 12);
             m_canvas->begin();
             m_canvas->visitNode(dot);
             m_canvas->end();
         }},
        {"render texture queued", [&] {
             dot->setPosition(30, 30);
             m_canvas->queueNode(dot);
         }},
        {"added", [&] { m_layer->addChild(dot, 0); dot->setPosition(60, 300); }},
        {"moved parent", [&] { m_layer->setPosition(3, -2); }},
        {"removed", [&] { dot->removeFromParent(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        const engine::FrameStats changed = frame();
        EXPECT_TRUE(changed.windowDrawn);
        EXPECT_GT(changed.damagedPixels, 0);
        if (std::string(change.name) != "moved parent") {
            EXPECT_LT(changed.damagedPixels, kWindowPixels / 4);
        }
        // Fill counts only what was drawn inside the damage.
        EXPECT_LE(changed.blendedPixels + changed.opaquePixels, 3 * changed.damagedPixels);
        const engine::FrameStats still = frame();
        EXPECT_FALSE(still.windowDrawn);
        EXPECT_EQ(still.damagedPixels, 0);
        EXPECT_EQ(still.drawCalls, 0u);
    }
    dot->release();
}

TEST_F(DamageTracking, AStrokeOnAWindowSizedCanvasRedrawsOnlyTheStroke)
{
    // The studio's case: the canvas covers the window, a stroke changes a few of its pixels.
    engine::RenderTexture* canvas = engine::make<engine::RenderTexture>(320, 480);
    ASSERT_TRUE(canvas);
    canvas->setPosition(160, 240);
    canvas->getSprite()->setScale(1.0f);
    m_layer->addChild(canvas, 10);
    frame();
    engine::RefPtr<engine::Sprite> dot(engine::make<engine::Sprite>(rendertest::solidTexture(6, 6, {250, 20, 20, 255})));
    for (int i = 0; i < 3; ++i) {
        // Two stamps in one pass, then one queued: each frame redraws about the stamps only.
        dot->setPosition(40 + 30 * i, 300);
        canvas->begin();
        canvas->visitNode(dot.get());
        dot->setPosition(45 + 30 * i, 305);
        canvas->visitNode(dot.get());
        canvas->end();
        dot->setPosition(200, 100 + 20 * i);
        canvas->queueNode(dot.get());
        const engine::FrameStats stats = frame();
        EXPECT_GT(stats.damagedPixels, 0);
        EXPECT_LT(stats.damagedPixels, kWindowPixels / 50) << "stroke " << i;
    }
    // A clear changes all of it.
    canvas->clear(0, 0, 0, 0);
    EXPECT_GT(frame().damagedPixels, kWindowPixels / 2);
    EXPECT_FALSE(frame().windowDrawn);
}

TEST_F(DamageTracking, AChangeTheTrackerCannotSeeIsFoundAndNamed)
{
    // New pixels written straight into a sprite's texture: no content version says so.
    const std::vector<uint8_t> blue(40 * 40 * 4, 255);
    glBindTexture(GL_TEXTURE_2D, m_red->getTexture()->getName());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 40, 40, GL_RGBA, GL_UNSIGNED_BYTE, blue.data());
    engine::SceneRunner::instance()->mainLoop(1.0f / 60);
    std::optional<engine::DamageMismatch> m = renderer().takeDamageMismatch();
    ASSERT_TRUE(m) << "the checker saw nothing";
    EXPECT_NE(m->node.find("Sprite #1"), std::string::npos) << m->node;
    EXPECT_NE(m->node.find("Layer"), std::string::npos) << m->node;
    // The full repaint stays in the window: the next frame has nothing left to find.
    engine::SceneRunner::instance()->mainLoop(1.0f / 60);
    EXPECT_FALSE(renderer().takeDamageMismatch());
}

TEST_F(DamageTracking, AResizeOrANewContextDrawsTheWholeWindow)
{
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    // Another mapping of design units to pixels, as a resize to another density brings.
    runner->setDesignResolutionSize(300, 450, engine::ResolutionPolicy::NoBorder);
    EXPECT_EQ(frame().damagedPixels, kWindowPixels);
    loseAndRecoverContext();
    renderer().setWindowBufferAge(1);
    EXPECT_EQ(frame().damagedPixels, kWindowPixels);
    EXPECT_FALSE(frame().windowDrawn);
    renderer().invalidateWindow();
    EXPECT_EQ(frame().damagedPixels, kWindowPixels);
}

} // namespace
