// Layers and input: registration only while on the stage, touch modes and priorities, the keypad
// to every delegate, one accelerometer listener; and what a colour layer draws.
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/TimeSource.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include "support/SceneRunnerFixture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Layer;
using engine::RefPtr;
using engine::Vec2;
using Log = std::vector<std::string>;

// Runs layers on a live scene, feeds them taps, keys and acceleration samples through the runner's
// dispatchers, and checks who was told and in what order. InputLayer writes its name and the event
// into a log that the layers of a test share, so one comparison covers both the receivers and
// their order. A layer has to be enabled for an input and on the stage before events reach it. The
// last test instead draws a colour layer into a recording renderer and checks the recorded
// rectangle.
class InputLayer : public Layer {
public:
    InputLayer(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}

    bool onTouchBegan(engine::Touch* touch, engine::Event*) override
    {
        m_log->push_back(m_name + ":began");
        lastLocation = convertTouchToNodeSpace(touch);
        // True takes the touch, and the ended event follows; false passes it on, and this layer
        // hears no more of it.
        return claims;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override { m_log->push_back(m_name + ":ended"); }
    void onTouchesBegan(const engine::TouchSet&, engine::Event*) override { m_log->push_back(m_name + ":touches"); }
    void onBackKey() override
    {
        m_log->push_back(m_name + ":back");
        if (onBack) onBack();
    }
    void onMenuKey() override { m_log->push_back(m_name + ":menu"); }
    void didAccelerate(const engine::Acceleration& a) override
    {
        m_log->push_back(m_name + ":accel");
        last = a;
    }

    // The answer onTouchBegan gives; tests set it to false to let a touch go by.
    bool claims = true;
    Vec2 lastLocation;
    engine::Acceleration last;
    // Runs inside the dispatch of the back key, so a test can change the scene while delegates are
    // still being called.
    std::function<void()> onBack;

private:
    std::string m_name;
    // Not owned: it points to the fixture's log.
    Log* m_log;
};

// Starts each test with an empty running scene, so adding a layer to `scene` puts it on the stage
// at once.
class LayerInput : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        scene = runScene(engine::make<engine::Scene>());
    }
    InputLayer* make(const char* name)
    {
        return engine::make<InputLayer>(name, &log);
    }
    engine::TouchDispatcher* touches() { return runner()->getTouchDispatcher(); }
    engine::KeyDispatcher* keypad() { return runner()->getKeyDispatcher(); }
    engine::Accelerometer* accelerometer() { return runner()->getAccelerometer(); }

    engine::Scene* scene = nullptr;
    Log log;
};

TEST_F(LayerInput, IsWindowSizedAndPlacedByItsLowerLeftCorner)
{
    InputLayer* layer = make("l");
    EXPECT_EQ(layer->getContentSize(), engine::Size(320, 480));
    layer->setPosition(10, 20);
    // The layer's own origin lands exactly on its position. If the position placed the centre
    // instead, the result would be (-150, -220).
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(10, 20));
}

TEST_F(LayerInput, RegistersOnlyWhileOnTheStage)
{
    // Held, because the layer is off the stage at first and removeFromParent later drops the
    // scene's reference while the test still uses it.
    RefPtr<InputLayer> layer(make("l"));
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    // With no touch mode set, the layer registers as a multi-touch handler, so the dispatcher is
    // asked about that base.
    auto* asStandard = static_cast<engine::MultiTouchHandler*>(layer.get());
    EXPECT_FALSE(touches()->isRegistered(asStandard));
    EXPECT_FALSE(keypad()->isRegistered(layer.get()));
    EXPECT_EQ(accelerometer()->getDelegate(), nullptr);

    scene->addChild(layer.get());
    EXPECT_TRUE(touches()->isRegistered(asStandard));
    EXPECT_TRUE(keypad()->isRegistered(layer.get()));
    EXPECT_EQ(accelerometer()->getDelegate(), layer.get());

    layer->removeFromParent();
    EXPECT_FALSE(touches()->isRegistered(asStandard));
    EXPECT_FALSE(keypad()->isRegistered(layer.get()));
    EXPECT_EQ(accelerometer()->getDelegate(), nullptr);

    // Switching off while on the stage unregisters at once; on again registers again.
    scene->addChild(layer.get());
    layer->setTouchEnabled(false);
    EXPECT_FALSE(touches()->isRegistered(asStandard));
    layer->setTouchEnabled(true);
    EXPECT_TRUE(touches()->isRegistered(asStandard));
}

TEST_F(LayerInput, TargetedModeUsesPriorityAndSwallowing)
{
    InputLayer* low = make("low");
    InputLayer* menu = make("menu");
    for (InputLayer* l : {low, menu}) {
        l->setTouchMode(engine::TouchMode::OneByOne);
        l->setTouchEnabled(true);
        scene->addChild(l);
    }
    // Both layers are already registered here, so the new priorities must reach the dispatcher.
    // Lower values are asked first: menu at -128 claims and swallows the tap, and low at 1 hears
    // nothing.
    low->setTouchPriority(1);
    menu->setTouchPriority(-128);
    tap({10, 10});
    EXPECT_EQ(log, (Log{"menu:began", "menu:ended"}));

    log.clear();
    // Without swallowing, both layers claim the same touch, and each gets its end, still in
    // priority order.
    menu->setSwallowsTouches(false);
    tap({10, 10});
    EXPECT_EQ(log, (Log{"menu:began", "low:began", "menu:ended", "low:ended"}));

    log.clear();
    menu->setTouchPriority(2); // re-registered behind `low`
    menu->setSwallowsTouches(true);
    // Now low, at 1, is asked before menu, at 2. It declines, so menu gets the touch although low
    // came first.
    low->claims = false;
    tap({10, 10});
    EXPECT_EQ(log, (Log{"low:began", "menu:began", "menu:ended"}));
}

TEST_F(LayerInput, ChildrenEnteringWithTheirLayerAreAskedFirstAtEqualPriority)
{
    // A modal layer and a control inside it, both at -128: the control registers after the layer
    // (when the layer's children enter), so it is asked first and keeps working.
    RefPtr<InputLayer> modal(make("modal"));
    InputLayer* control = make("control");
    for (InputLayer* l : {modal.get(), control}) {
        l->setTouchMode(engine::TouchMode::OneByOne);
        l->setTouchPriority(-128);
        l->setTouchEnabled(true);
    }
    // The control declines so that the touch travels on and the log shows both layers in the order
    // they were asked.
    control->claims = false;
    // Added while the modal layer is off the stage, so both register during the one addChild on
    // the scene below.
    modal->addChild(control);
    scene->addChild(modal.get());
    tap({10, 10});
    EXPECT_EQ(log, (Log{"control:began", "modal:began", "modal:ended"}));
}

TEST_F(LayerInput, TouchArrivesInTheLayersSpace)
{
    InputLayer* layer = make("l");
    layer->setTouchMode(engine::TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    layer->setPosition(100, 50);
    scene->addChild(layer);
    // View y runs down from the top: 800 / 2 = 400 units down, and 480 - 400 = 80 up from the
    // bottom.
    tapView({300, 800}); // pixels, scale 2 → design (150, 80)
    // Less the layer's position: (150 - 100, 80 - 50) = (50, 30).
    EXPECT_EQ(layer->lastLocation, Vec2(50, 30));
}

TEST_F(LayerInput, KeypadKeysReachEveryDelegateEvenWhenOneLeaves)
{
    InputLayer* a = make("a");
    InputLayer* b = make("b");
    InputLayer* c = make("c");
    for (InputLayer* l : {a, b, c}) {
        l->setKeypadEnabled(true);
        scene->addChild(l);
    }
    a->onBack = [&] { b->removeFromParent(); }; // b goes before its turn
    EXPECT_TRUE(keypad()->dispatchKeypad(engine::KeypadKey::Back));
    a->onBack = nullptr;
    keypad()->dispatchKeypad(engine::KeypadKey::Menu);
    // b is skipped because it left before its turn, yet c, which comes after it, must not be
    // missed when the delegates change in mid-dispatch.
    EXPECT_EQ(log, (Log{"a:back", "c:back", "a:menu", "c:menu"}));
}

TEST_F(LayerInput, AccelerometerHasOneListener)
{
    InputLayer* first = make("first");
    InputLayer* second = make("second");
    scene->addChild(first);
    scene->addChild(second);
    first->setAccelerometerEnabled(true);
    second->setAccelerometerEnabled(true); // takes it over
    accelerometer()->setAcceleration({0.1, -0.2, -1.0, 3.5});
    EXPECT_EQ(log, (Log{"second:accel"}));
    EXPECT_DOUBLE_EQ(second->last.z, -1.0);
    EXPECT_DOUBLE_EQ(second->last.timestamp, 3.5);

    first->setAccelerometerEnabled(false); // not the listener: must not clear the other's
    EXPECT_EQ(accelerometer()->getDelegate(), second);
    // Leaving the stage also unregisters a layer, so this second way out must spare the other
    // layer's registration too.
    first->removeFromParent();
    EXPECT_EQ(accelerometer()->getDelegate(), second);
    second->setAccelerometerEnabled(false);
    accelerometer()->setAcceleration({2, 0, 0, 4});
    // The log still has its single entry: with no listener, the second sample goes to nobody.
    EXPECT_EQ(log, (Log{"second:accel"}));
}

// The hosts hand over bare samples: they are stamped with the engine's clock, which seeded runs pin.
TEST_F(LayerInput, AHostSampleIsStampedWithTheEngineClock)
{
    InputLayer* listener = make("listener");
    scene->addChild(listener);
    listener->setAccelerometerEnabled(true);
    engine::setFixedTime(1234.5);
    accelerometer()->setAcceleration(0.25, 0, -1.0);
    // The pinned time would outlast this test, so it is dropped once the sample is stamped; the
    // checks read the listener's stored copy.
    engine::setTimeSource({});
    EXPECT_EQ(log, (Log{"listener:accel"}));
    EXPECT_DOUBLE_EQ(listener->last.x, 0.25);
    EXPECT_DOUBLE_EQ(listener->last.z, -1.0);
    EXPECT_DOUBLE_EQ(listener->last.timestamp, 1234.5);
}

TEST_F(LayerInput, ColourLayerDrawsItsRectPremultiplied)
{
    engine::ColorLayer* layer = engine::make<engine::ColorLayer>(engine::Rgba{200, 100, 50, 128}, 40, 30);
    layer->setPosition(10, 20);
    scene->addChild(layer);
    RecordingRenderer renderer;
    runner()->setRenderer(&renderer);
    step();
    // Detached before the checks, since a failed ASSERT returns early and the runner would keep a
    // pointer to a local that is gone.
    runner()->setRenderer(nullptr);
    ASSERT_EQ(renderer.solidRects.size(), 1u);
    const auto& drawn = renderer.solidRects[0];
    // The rectangle is in the layer's own space; its position (10, 20) shows up only in the
    // transform checked below.
    EXPECT_EQ(drawn.rect, engine::Rect(0, 0, 40, 30));
    // Each colour channel is scaled by alpha / 255: 200 × 128 / 255 is about 100.4, stored as 100.
    // Alpha itself stays 128.
    EXPECT_EQ(drawn.color, (engine::Rgba{100, 50, 25, 128}));
    EXPECT_EQ(drawn.blend, (engine::BlendFunc{1, 0x0303})); // ONE, ONE_MINUS_SRC_ALPHA
    EXPECT_EQ(drawn.nodeToWorld.apply(Vec2(0, 0)), Vec2(10, 20));
    EXPECT_EQ(renderer.flushes, 1u);

    layer->setOpacity(0);
    layer->changeWidthAndHeight(5, 6);
    // Zero opacity clears the colour channels as well as alpha. With a source factor of ONE, any
    // colour left over would still be added to the picture.
    EXPECT_EQ(layer->getPremultipliedColor(), (engine::Rgba{0, 0, 0, 0}));
    // Built without a size, a colour layer covers the whole design area.
    EXPECT_EQ(engine::make<engine::ColorLayer>()->getContentSize(), engine::Size(320, 480));
}

} // namespace
