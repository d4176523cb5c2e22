// The shake sprite: what counts as a shake and when it is reported, arming on and off the stage,
// the tap, and the arrow hint.
#include "game/scenekit/ShakeSprite.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Accelerometer.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include "game/fixtures/SceneFixture.h"

#include <gtest/gtest.h>

using namespace clinic::kit;

namespace {

using engine::Vec2;

struct ShakeLog : ShakeSpriteDelegate {
    int reports = 0;
    ShakeSprite* last = nullptr;
    void startOrResumeShakeOutFlour(ShakeSprite* sprite) override
    {
        ++reports;
        last = sprite;
    }
};

// Fills the accelerometer's single listener slot, to show when the shake sprite takes or leaves
// it.
struct OtherListener : engine::AccelerationHandler {
    void didAccelerate(const engine::Acceleration&) override {}
};

class ShakeSpriteTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // A skip in the base SetUp ends just that function, so without this return the stage would
        // be built all the same.
        if (IsSkipped()) return;
        m_layer = engine::make<engine::Layer>();
        m_scene = engine::make<engine::Scene>();
        m_scene->addChild(m_layer);
        runScene(m_scene);
    }

    // A shake sprite (a 20 × 100 stand-in) on the stage at (160, 240), armed, reporting to m_log.
    ShakeSprite* addSprite()
    {
        ShakeSprite* sprite = engine::make<clinic::kit::ShakeSprite>("tool_qianzi2.png");
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning a pointer cannot do.
        EXPECT_NE(sprite, nullptr);
        sprite->setDelegate(&m_log);
        sprite->setPosition(160, 240);
        m_layer->addChild(sprite);
        return sprite;
    }

    // Only hands over the sample; a report comes with the next step(), which looks at the sample
    // stored last.
    void sample(double x, double y, double z) { runner()->getAccelerometer()->setAcceleration({x, y, z, 0}); }

    engine::Scene* m_scene = nullptr;
    engine::Layer* m_layer = nullptr;
    ShakeLog m_log;
};

TEST_F(ShakeSpriteTest, ASteadyDeviceNeverShakesAndAJoltOnOneAxisDoesOnTheNextFrame)
{
    ShakeSprite* sprite = addSprite();
    for (int frame = 0; frame < 120; ++frame) {
        // Small jitter: x goes from 0 to 0.06 and z from -0.98 to -1.02, with gravity on z the
        // whole time.
        sample(0.03 * (frame % 3), -0.04, -0.98 - 0.01 * (frame % 5));
        step();
    }
    ASSERT_EQ(m_log.reports, 0) << "a device lying still was taken for a shake";

    struct Case {
        const char* name;
        double x, y, z;
        bool shakes;
    };
    // The limit is 1.5 on a single axis, in either direction and with 1.5 itself included. The
    // last row has a length of about 2.42 and still does not count, because no axis reaches the
    // limit.
    const Case cases[] = {
        {"x at 1.5 g", 1.5, 0, -1, true},   {"y at -1.5 g", 0, -1.5, -1, true}, {"z at -1.6 g", 0, 0, -1.6, true},
        {"x at 1.49 g", 1.49, 0, -1, false}, {"all three at 1.4 g", 1.4, 1.4, -1.4, false},
    };
    for (const Case& c : cases) {
        m_log.reports = 0;
        sample(c.x, c.y, c.z);
        EXPECT_EQ(m_log.reports, 0) << c.name << ": reported before the frame";
        step();
        EXPECT_EQ(m_log.reports, c.shakes ? 1 : 0) << c.name;
        EXPECT_EQ(m_log.last, c.shakes ? sprite : m_log.last) << c.name;
        // Stores a still sample again, so that the next row does not start from this jolt.
        sample(0, 0, -1);
        step();
    }
}

TEST_F(ShakeSpriteTest, DisarmedItNeitherStoresSamplesNorReportsAndReArmingUsesTheLastStoredOne)
{
    ShakeSprite* sprite = addSprite();
    sprite->setAccelerometerEnabled(false);
    EXPECT_EQ(runner()->getAccelerometer()->getDelegate(), nullptr);
    // Double the limit, so a report would follow if a disarmed sprite stored it.
    sample(3, 0, 0);
    step(3);
    EXPECT_EQ(m_log.reports, 0);

    // The jolt above came while disarmed: re-arming finds the old (still) sample.
    sprite->setAccelerometerEnabled(true);
    step(3);
    EXPECT_EQ(m_log.reports, 0) << "a sample taken while disarmed was stored";

    sample(2, 0, 0);
    step();
    ASSERT_EQ(m_log.reports, 1);
    // Disarming keeps the stored sample of 2, so the re-arming below reports without a new one and
    // the count goes from 1 to 2.
    sprite->setAccelerometerEnabled(false);
    step(3);
    EXPECT_EQ(m_log.reports, 1);
    sprite->setAccelerometerEnabled(true);
    step();
    EXPECT_EQ(m_log.reports, 2) << "the stored jolt is reported again on re-arming";
    EXPECT_TRUE(sprite->isAccelerometerEnabled());
}

TEST_F(ShakeSpriteTest, EnablingOffTheStageOnlySetsTheFlag)
{
    // The reference holds the sprite while it has no parent: before it is added and after each
    // removal.
    engine::RefPtr<ShakeSprite> sprite(engine::make<clinic::kit::ShakeSprite>("tool_qianzi2.png"));
    ASSERT_TRUE(sprite);
    sprite->setDelegate(&m_log);
    OtherListener other;
    runner()->getAccelerometer()->setDelegate(&other);

    sprite->setAccelerometerEnabled(false);
    sprite->setAccelerometerEnabled(true);
    EXPECT_TRUE(sprite->isAccelerometerEnabled());
    EXPECT_EQ(runner()->getAccelerometer()->getDelegate(), &other) << "took the listener while off the stage";

    m_layer->addChild(sprite.get());
    // With the flag set off the stage, entering the stage is what takes the slot, here from the
    // other listener.
    EXPECT_EQ(runner()->getAccelerometer()->getDelegate(), sprite.get());
    sprite->removeFromParent();
    EXPECT_EQ(runner()->getAccelerometer()->getDelegate(), nullptr);

    // Leaving the stage leaves alone a listener that took over meanwhile.
    m_layer->addChild(sprite.get());
    runner()->getAccelerometer()->setDelegate(&other);
    sprite->removeFromParent();
    EXPECT_EQ(runner()->getAccelerometer()->getDelegate(), &other);
    // The other listener is local to this test, so the slot must not keep its address.
    runner()->getAccelerometer()->setDelegate(nullptr);
}

TEST_F(ShakeSpriteTest, ATapInsideDisarmsBouncesAndReportsATapOutsideIsClaimedAndNothingMore)
{
    ShakeSprite* sprite = addSprite();
    sprite->setTouchEnabled(true);
    sprite->startAccelerateTipAction();
    struct Later : engine::TouchHandler {
        int began = 0;
        bool onTouchBegan(engine::Touch*, engine::Event*) override { return ++began, true; }
    } later;
    runner()->getTouchDispatcher()->addTouchHandler(&later, 2, true);

    tap({20, 20});
    EXPECT_EQ(m_log.reports, 0);
    EXPECT_TRUE(sprite->isAccelerometerEnabled());
    EXPECT_EQ(later.began, 1) << "the shake sprite swallowed a touch";

    tap({165, 280}); // the 20 × 100 sprite spans 150..170 × 190..290
    EXPECT_EQ(m_log.reports, 1);
    EXPECT_FALSE(sprite->isAccelerometerEnabled());
    EXPECT_FALSE(sprite->getTipSprite1()->isVisible());
    EXPECT_EQ(later.began, 2);
    // At 0.2 s the sprite is 15 units above its 240; by 1.65 s it must rest there again.
    advance(0.2f);
    EXPECT_NEAR(sprite->getPositionY(), 255, 0.5f);
    advance(1.45f);
    EXPECT_NEAR(sprite->getPositionY(), 240, 0.01f) << "the bounce does not come back to rest";
    sample(2, 0, 0);
    step();
    EXPECT_EQ(m_log.reports, 1) << "still armed after a tap";
    // Registered by address and local to the test, so it is taken out before it goes.
    runner()->getTouchDispatcher()->removeDelegate(&later);
}

TEST_F(ShakeSpriteTest, TheHintArrowsBobThirtyUnitsBesideTheSprite)
{
    ShakeSprite* sprite = addSprite();
    sprite->startAccelerateTipAction();
    sprite->startAccelerateTipAction(); // a second start replaces the arrows
    ASSERT_NE(sprite->getTipSprite1(), nullptr);
    ASSERT_NE(sprite->getTipSprite2(), nullptr);
    // The sprite and its two arrows: the arrows are siblings in the layer, and a second start must
    // not leave 5 children.
    EXPECT_EQ(m_layer->getChildrenCount(), 3u);
    // 0.6 of the width is 12 to either side and 0.2 of the height is 20: the arrows start at (148,
    // 240) and (172, 260).
    const Vec2 base1(160 - 0.6f * 20, 240), base2(160 + 0.6f * 20, 240 + 0.2f * 100);
    EXPECT_EQ(sprite->getTipSprite1()->getZOrder(), 2);

    // One unit down per frame: 10 after 10 frames, 30 after 30, then upwards, so after 40 frames
    // the arrows are back at 20.
    step(10);
    EXPECT_NEAR(sprite->getTipSprite1()->getPositionY(), base1.y - 10, 0.01f);
    EXPECT_NEAR(sprite->getTipSprite2()->getPositionX(), base2.x, 0.01f);
    step(20);
    EXPECT_NEAR(sprite->getTipSprite2()->getPositionY(), base2.y - 30, 0.01f);
    step(10);
    EXPECT_NEAR(sprite->getTipSprite1()->getPositionY(), base1.y - 20, 0.01f) << "the arrows do not turn back";
    EXPECT_NEAR(sprite->getTipSprite1()->getPositionX(), base1.x, 0.01f);

    sprite->stopAccelerateTipAction();
    step(5);
    EXPECT_FALSE(sprite->getTipSprite1()->isVisible());
    EXPECT_NEAR(sprite->getTipSprite1()->getPositionY(), base1.y - 20, 0.01f);

    // Without a parent there is nowhere to show the arrows.
    engine::RefPtr<ShakeSprite> loose(engine::make<clinic::kit::ShakeSprite>("tool_qianzi2.png"));
    loose->startAccelerateTipAction();
    EXPECT_EQ(loose->getTipSprite1(), nullptr);
    // Has to cope with arrows that were never made.
    loose->stopAccelerateTipAction();
    EXPECT_EQ(engine::make<clinic::kit::ShakeSprite>("missing.png"), nullptr);
}

} // namespace
