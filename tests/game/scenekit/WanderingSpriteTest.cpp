// The wandering, breathing sprite: its random draws in order, steps that would leave the parent,
// the breathing swing, and a missing picture.
#include "game/fixtures/SceneFixture.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/scenekit/WanderingSprite.h"

#include <cstdlib>

using namespace clinic::kit;

using engine::Vec2;

class WanderingSpriteTest : public SceneFixture {
protected:
    // A stage with a `width` × `height` parent node at the origin; returns the parent.
    engine::Node* stage(float width, float height)
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Node* parent = engine::Node::create();
        parent->setContentSize({width, height});
        scene->addChild(parent);
        // The scene is started before a sprite is added, so adding it to the parent enters the
        // stage and begins the wander at that moment.
        start(scene);
        return parent;
    }
};

TEST_F(WanderingSpriteTest, AMissingPictureGivesNoSprite)
{
    EXPECT_EQ(nullptr, WanderingSprite::initSprite("no_such_cell.png"));
    EXPECT_EQ(nullptr, WanderingSprite::initSprite(nullptr));
    WanderingSprite* cell = WanderingSprite::initSprite("ui_gy.png");
    ASSERT_NE(nullptr, cell);
    EXPECT_FALSE(cell->isGrowing());
}

TEST_F(WanderingSpriteTest, RotationThenStepsDrawnInOrderAndStepsThatLeaveTheParentStandStill)
{
    engine::Node* parent = stage(60, 40);
    WanderingSprite* cell = WanderingSprite::initSprite("ui_gy.png");
    ASSERT_NE(nullptr, cell);
    cell->setPosition(2, 38); // next to the upper-left corner: many steps would leave
    // No drawn numbers are written down: the test draws them itself from the same seed, so it
    // holds whatever sequence the library's rand gives, as long as one step would leave.
    const unsigned seed = 20240611;

    // The same draws the sprite makes: rotation, then duration, dx, dy for each step.
    std::srand(seed);
    const int rotation = std::rand() % 360;
    struct Step {
        float duration;
        Vec2 delta;
    };
    std::vector<Step> steps;
    Vec2 at = cell->getPosition();
    int stills = 0;
    for (int i = 0; i < 12; ++i) {
        // Durations run from 1.0 to 1.4 s and each offset from -25 to 24. Each draw has its own
        // statement because the order of the calls decides which number goes where.
        const float duration = float(std::rand() % 5 + 10) / 10;
        const float dx = float(std::rand() % 50 - 25);
        const float dy = float(std::rand() % 50 - 25);
        Vec2 delta(dx, dy);
        const Vec2 to = at + delta;
        // A step that would cross an edge loses both offsets, not just the one outside: from (2,
        // 38) an offset of (-10, -5) would reach x = -8, so the sprite stays put for the full
        // duration. Ending on the edge is allowed.
        if (to.x < 0 || to.y < 0 || to.x > 60 || to.y > 40) {
            delta = Vec2(0, 0);
            ++stills;
        }
        at = at + delta;
        steps.push_back({duration, delta});
    }
    ASSERT_GT(stills, 0) << "the seed should give at least one step that would leave";

    // Rewinds the sequence for the sprite, which draws when it is added. Another rand call between
    // these two lines would shift each draw.
    std::srand(seed);
    parent->addChild(cell);
    EXPECT_EQ(float(rotation), cell->getRotation());
    Vec2 expected = cell->getPosition();
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "step " << i);
        EXPECT_GE(steps[i].duration, 1.0f);
        EXPECT_LE(steps[i].duration, 1.4f);
        // Halfway through, the sprite is on its straight way (or still).
        frame(steps[i].duration / 2);
        const Vec2 half = expected + Vec2(steps[i].delta.x / 2, steps[i].delta.y / 2);
        EXPECT_NEAR(half.x, cell->getPositionX(), 1e-3);
        EXPECT_NEAR(half.y, cell->getPositionY(), 1e-3);
        frame(steps[i].duration / 2);
        expected = expected + steps[i].delta;
        EXPECT_NEAR(expected.x, cell->getPositionX(), 1e-3);
        EXPECT_NEAR(expected.y, cell->getPositionY(), 1e-3);
        EXPECT_TRUE(engine::Rect(0, 0, 60, 40).containsPoint(cell->getPosition()));
    }
}

TEST_F(WanderingSpriteTest, BreathesBetweenJustUnderPointEightAndJustOverOne)
{
    engine::Node* parent = stage(320, 480);
    WanderingSprite* cell = WanderingSprite::initSprite("ui_gy.png");
    ASSERT_NE(nullptr, cell);
    cell->setPosition(160, 240);
    parent->addChild(cell);
    frame(0.1f);
    EXPECT_NEAR(0.99f, cell->getScale(), 1e-5);
    frame(0.1f);
    EXPECT_NEAR(0.9801f, cell->getScale(), 1e-5);
    EXPECT_FALSE(cell->isGrowing());

    // Down by 1 % a tick until below 0.8, then up until above 1, then down again.
    float lowest = 1, highest = 0, previous = cell->getScale();
    bool turnedUp = false, turnedDown = false;
    // Enough for both turns: 0.99^23 is about 0.794, the first value below 0.8, and the way up at
    // about 1 % a tick takes some 24 ticks more.
    for (int tick = 0; tick < 60; ++tick) {
        frame(0.1f);
        const float s = cell->getScale();
        lowest = std::min(lowest, s);
        if (turnedUp) highest = std::max(highest, s);
        // The turn shows one tick late: previous is then the lowest value, which must already have
        // passed 0.8.
        if (!turnedUp && s > previous) {
            turnedUp = true;
            EXPECT_LT(previous, 0.8f);
            EXPECT_TRUE(cell->isGrowing());
        }
        if (turnedUp && !turnedDown && s < previous) {
            turnedDown = true;
            EXPECT_GT(previous, 1.0f);
            EXPECT_FALSE(cell->isGrowing());
        }
        previous = s;
    }
    EXPECT_TRUE(turnedUp);
    EXPECT_TRUE(turnedDown);
    // The turn comes at the first value past a limit, so the overshoot is at most one tick: 0.8 *
    // 0.99 = 0.792 below and 1.01 above.
    EXPECT_GT(lowest, 0.8f * 0.99f);
    EXPECT_LT(highest, 1.0f * 1.01f + 1e-5f);
}

TEST_F(WanderingSpriteTest, EnteringTheStageAgainRunsOneWanderOnly)
{
    engine::Node* parent = stage(320, 480);
    WanderingSprite* cell = WanderingSprite::initSprite("ui_gy.png");
    ASSERT_NE(nullptr, cell);
    cell->setPosition(160, 240);
    parent->addChild(cell);
    // Holds the sprite while it is out of the parent. Removing without cleanup keeps its actions,
    // so entering again meets the first wander and must not add a second.
    cell->retain();
    cell->removeFromParentAndCleanup(false);
    parent->addChild(cell);
    cell->release();
    EXPECT_EQ(1u, cell->numberOfRunningActions());
}
