// The gesture hint over a scene with a draggable tool, a target and a button: when the hand shows,
// what it shows, what hides it, what pauses or restarts the wait, and that it never takes a touch
// from the tool.
#include "game/scenekit/GestureHint.h"

#include "game/fixtures/SceneFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/DraggableSprite.h"
#include "game/scenekit/ParentalGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace clinic::kit;

namespace {

using engine::Vec2;

// Keeps the delegate calls in the order they arrive, so one vector comparison checks which calls
// came, how often and in what order.
struct Recorder : DraggableSpriteDelegate {
    std::vector<std::string> log;
    void didStartMovingSprite(DraggableSprite*) override { log.push_back("start"); }
    void didMoveSprite(DraggableSprite*) override { log.push_back("move"); }
    void didEndMovingSprite(DraggableSprite*) override { log.push_back("end"); }
};

// Puts the tool at (60, 80) and the target at (220, 300); the tests compare the hand's tip with
// these same numbers.
class GestureHintTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it builds a scene.
        if (IsSkipped()) return;
        engine::Scene* scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        scene->addChild(m_layer);
        m_tool = DraggableSprite::spriteWithFileName("tool_zhijin.png"); // 16 × 16
        m_tool->setDelegate(&m_recorder);
        m_tool->setTouchEnabled(true);
        m_tool->setPosition(60, 80);
        m_layer->addChild(m_tool);
        m_target = engine::Sprite::create("tip_yuanquan.png");
        m_target->setPosition(220, 300);
        m_layer->addChild(m_target);
        m_hint = GestureHint::create();
        ASSERT_NE(m_hint, nullptr);
        m_hint->addToScene(m_layer);
        start(scene);
    }

    // The hand's position is relative to the hint, so the hint converts it to world space before
    // it is compared with a point on the stage.
    engine::Vec2 handTip() const { return m_hint->convertToWorldSpace(m_hint->getHand()->getPosition()); }

    // Frames of uneven lengths adding up to `seconds`.
    void wait(float seconds)
    {
        // For example, wait(0.2f) runs frames of 0.016, 0.1, 0.05, 0.016 and a last one cut to
        // 0.018.
        const float steps[] = {0.016f, 0.1f, 0.05f};
        // The small threshold keeps a rounding remainder of the subtractions from adding one more
        // tiny frame.
        for (int i = 0; seconds > 1e-4f; ++i) {
            const float dt = std::min(seconds, steps[i % 3]);
            frame(dt);
            seconds -= dt;
        }
    }

    Recorder m_recorder;
    engine::Layer* m_layer = nullptr;
    DraggableSprite* m_tool = nullptr;
    engine::Sprite* m_target = nullptr;
    GestureHint* m_hint = nullptr;
};

TEST_F(GestureHintTest, AfterTheWaitTheHandDragsFromTheToolToTheTargetOnceAndWaitsAgain)
{
    m_hint->setDrag(m_tool, m_target);
    wait(GestureHint::kWaitSeconds - 0.1f);
    EXPECT_FALSE(m_hint->isShowing());
    // Crosses the end of the wait by only 0.1 s, so the hand is already showing but must still be
    // within one unit of the tool.
    wait(0.2f);
    ASSERT_TRUE(m_hint->isShowing());
    EXPECT_LT(distance(handTip(), {60, 80}), 1.0f) << "the hand starts off the tool";
    wait(0.3f + 0.15f + 1.1f);
    EXPECT_LT(distance(handTip(), {220, 300}), 1.0f) << "the hand did not reach the target";
    wait(1.0f);
    EXPECT_FALSE(m_hint->isShowing()) << "the hand did not fade away";
    // This wait and the next add up to kWaitSeconds + 0.1 from the check above, so the second
    // showing is due even if the hand vanished just before that check.
    wait(GestureHint::kWaitSeconds - 0.5f);
    EXPECT_FALSE(m_hint->isShowing());
    wait(0.6f);
    EXPECT_TRUE(m_hint->isShowing()) << "no second showing after another wait";
}

TEST_F(GestureHintTest, ATouchHidesItAtOnceAndTheToolStillGetsTheTouch)
{
    m_hint->setDrag(m_tool, m_target);
    wait(GestureHint::kWaitSeconds + 0.5f);
    ASSERT_TRUE(m_hint->isShowing());
    press({60, 80});
    // No frame is run between the press and this check: the touch itself has to hide the hand, not
    // a later update.
    EXPECT_FALSE(m_hint->isShowing());
    move({100, 120});
    release({100, 120});
    EXPECT_EQ(m_recorder.log, (std::vector<std::string>{"start", "move", "end"}));
    EXPECT_EQ(m_tool->getPosition(), Vec2(100, 120));
}

// What holds the wait: a finger on the screen (one of two lifted is not enough), an open parental
// gate, nothing to show; what starts it again: progress and a new step.
TEST_F(GestureHintTest, FingersDownAndAGatePauseTheWaitAndProgressRestartsIt)
{
    m_hint->setDrag(m_tool, m_target);
    press({300, 10}, 0);
    press({300, 40}, 1);
    // Finger 1 stays down. A hint that took any release as the end of touching would show during
    // the next wait, which is twice as long as needed.
    release({300, 10}, 0);
    wait(2 * GestureHint::kWaitSeconds);
    EXPECT_FALSE(m_hint->isShowing()) << "shown under a finger";
    release({300, 40}, 1);

    wait(GestureHint::kWaitSeconds - 1);
    m_hint->restartWait();
    // Without the restart the two waits would add up to 2 × kWaitSeconds − 2, so this check tells
    // a restart from none only while kWaitSeconds is above 2.
    wait(GestureHint::kWaitSeconds - 1);
    EXPECT_FALSE(m_hint->isShowing()) << "progress did not restart the wait";
    m_hint->setTap(m_target);
    wait(GestureHint::kWaitSeconds - 1);
    EXPECT_FALSE(m_hint->isShowing()) << "a new step did not restart the wait";

    ParentalGate* gate = ParentalGate::ask(m_layer, {});
    ASSERT_NE(gate, nullptr);
    wait(2 * GestureHint::kWaitSeconds);
    EXPECT_FALSE(m_hint->isShowing()) << "shown over a parental gate";
    gate->cancel();
    // The count stood one second short when the gate opened. A paused count needs just that second
    // more, so 1.1 s is enough; a count set back to zero would still be running.
    wait(1.1f);
    ASSERT_TRUE(m_hint->isShowing());
    wait(0.3f + 0.4f);
    EXPECT_LT(distance(handTip(), {220, 300}), 1.0f) << "the tap is not on the button";

    m_hint->clear();
    EXPECT_FALSE(m_hint->isShowing());
    wait(3 * GestureHint::kWaitSeconds);
    EXPECT_FALSE(m_hint->isShowing()) << "shown with nothing to do";
}

TEST_F(GestureHintTest, AHiddenOrRemovedToolIsNotShown)
{
    m_hint->setDrag(m_tool, m_target);
    m_tool->setVisible(false);
    wait(GestureHint::kWaitSeconds + 0.2f);
    EXPECT_FALSE(m_hint->isShowing());
    // Visible again, so that the removal alone accounts for the second half's result.
    m_tool->setVisible(true);
    m_tool->removeFromParentAndCleanup(true); // the hint holds it; off the stage it is skipped
    wait(GestureHint::kWaitSeconds + 0.2f);
    EXPECT_FALSE(m_hint->isShowing());
}

} // namespace
