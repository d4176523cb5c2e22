// The draggable tool: hit rectangle, claiming and passing on touches, relative drags, cancel, and
// registration with the touch dispatcher.
#include "game/fixtures/SceneFixture.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/scenekit/DraggableSprite.h"

using namespace clinic::kit;

using engine::Vec2;

namespace {

// Logs "start", "move x,y" (the tool's position when told) and "end".
class RecordingToolDelegate : public DraggableSpriteDelegate {
public:
    // Callbacks are kept in the order they arrive, so comparing the whole vector checks order and
    // count together. Tests that run several gestures clear it in between.
    std::vector<std::string> calls;
    void didStartMovingSprite(DraggableSprite*) override { calls.push_back("start"); }
    void didMoveSprite(DraggableSprite* sprite) override
    {
        // %g prints at most six significant digits and drops trailing zeros, so a position of
        // 110.00001 logs as "110". The exact string comparisons below rely on that to hide small
        // float errors from coordinate conversion.
        char line[64];
        std::snprintf(line, sizeof line, "move %g,%g", sprite->getPositionX(), sprite->getPositionY());
        calls.push_back(line);
    }
    void didEndMovingSprite(DraggableSprite*) override { calls.push_back("end"); }
};

// A multi-touch layer under the tools that logs the touches reaching it.
class RecordingSceneLayer : public engine::Layer {
public:
    static RecordingSceneLayer* create()
    {
        RecordingSceneLayer* layer = engine::make<RecordingSceneLayer>();
        layer->setTouchEnabled(true);
        return layer;
    }
    void onTouchesBegan(const engine::TouchSet&, engine::Event*) override { calls.push_back("began"); }
    void onTouchesEnded(const engine::TouchSet&, engine::Event*) override { calls.push_back("ended"); }
    std::vector<std::string> calls;
};

} // namespace

// Builds a scene of two sibling layers: a recording layer at the bottom, and above it a holder for
// the tools. A touch the tool refuses therefore shows up in the bottom layer's log, and a claimed
// one leaves that log empty.
class DraggableSpriteTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // again here before the scene is built.
        if (IsSkipped()) return;
        setPictures({}, {{"door_light.png", {10, 8}}});
        scene = engine::make<engine::Scene>();
        sceneLayer = RecordingSceneLayer::create();
        scene->addChild(sceneLayer);
        holder = engine::make<engine::Layer>();
        scene->addChild(holder, 1);
        // The offset makes holder coordinates differ from scene coordinates: (100, 100) in the
        // holder is (120, 130) in the scene. Touch points must go through world() or the tool's
        // own conversion, or they miss the tool.
        holder->setPosition(20, 30);
        runScene(scene);
    }
    // A tool of `picture` centred at `at` in the holder layer.
    DraggableSprite* addTool(const char* picture, Vec2 at)
    {
        DraggableSprite* tool = engine::make<clinic::kit::DraggableSprite>(picture);
        // ASSERT_NE can't be used in a function that returns a value, so a failure is recorded
        // here and null returned. Callers assert on the result before using it.
        EXPECT_NE(nullptr, tool);
        if (!tool) return nullptr;
        tool->setDelegate(&delegate);
        holder->addChild(tool);
        tool->setPosition(at);
        return tool;
    }
    Vec2 world(Vec2 inHolder) const { return holder->convertToWorldSpace(inHolder); }

    engine::Scene* scene = nullptr;
    RecordingSceneLayer* sceneLayer = nullptr;
    engine::Layer* holder = nullptr;
    RecordingToolDelegate delegate;
};

TEST_F(DraggableSpriteTest, TinyPictureIsGrabbableInA20By20SquareAboutItsCentre)
{
    DraggableSprite* tool = addTool("door_light.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    // The picture is smaller than 20 on both sides, so the square is laid about its centre (5, 4):
    // 5 - 10 = -5 and 4 - 10 = -6. It reaches to 15 across and 14 up.
    EXPECT_EQ(engine::Rect(-5, -6, 20, 20), tool->getRect());

    // Own coordinates: the picture is 10 × 8 with its lower-left at (0, 0), centre (5, 4).
    struct Case {
        Vec2 own;
        bool claimed;
    };
    // Two points lie 0.1 inside opposite corners, (-5, -6) and (15, 14). The refused ones lie 0.5
    // beyond the left edge and 0.5 above the top edge. Points exactly on an edge are not tested.
    const Case cases[] = {
        {{5, 4}, true}, {{-4.9f, -5.9f}, true}, {{14.9f, 13.9f}, true}, {{-5.5f, 4}, false}, {{5, 14.5f}, false},
    };
    for (const Case& c : cases) {
        delegate.calls.clear();
        sceneLayer->calls.clear();
        tap(tool->convertToWorldSpace(c.own));
        SCOPED_TRACE(::testing::Message() << "own point " << c.own.x << ", " << c.own.y);
        if (c.claimed) {
            EXPECT_EQ((std::vector<std::string>{"start", "end"}), delegate.calls);
            EXPECT_TRUE(sceneLayer->calls.empty());
        } else {
            EXPECT_TRUE(delegate.calls.empty());
            EXPECT_EQ((std::vector<std::string>{"began", "ended"}), sceneLayer->calls);
        }
    }
}

TEST_F(DraggableSpriteTest, CustomRectangleReplacesTheDefault)
{
    DraggableSprite* tool = addTool("door_error.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(engine::Rect(0, 0, 50, 50), tool->getRect());
    tool->setRect({0, 0, 10, 10});
    EXPECT_EQ(engine::Rect(0, 0, 10, 10), tool->getRect());
    // (30, 30) is inside the default 50 × 50 rectangle but outside the new 10 × 10 one, so a claim
    // here would mean the old rectangle still counted.
    tap(tool->convertToWorldSpace({30, 30}));
    EXPECT_TRUE(delegate.calls.empty());
    tap(tool->convertToWorldSpace({5, 5}));
    EXPECT_EQ((std::vector<std::string>{"start", "end"}), delegate.calls);
}

TEST_F(DraggableSpriteTest, ToolInAHiddenLayerIgnoresTouches)
{
    DraggableSprite* tool = addTool("door_error.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    holder->setVisible(false);
    // The tool's own flag stays true when its parent is hidden, so the touch has to be refused
    // because of the parent's visibility.
    EXPECT_TRUE(tool->isVisible());
    tap(world({100, 100}));
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ((std::vector<std::string>{"began", "ended"}), sceneLayer->calls);
}

TEST_F(DraggableSpriteTest, DragMovesTheToolByTheFingersTravelWhereverItWasGrabbed)
{
    DraggableSprite* tool = addTool("door_error.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    // The centre, then two off-centre points, the last one unit inside a corner of the 50 × 50
    // tool. A tool that jumped to the finger would end at (154, 66) for that last grab instead of
    // (130, 90).
    for (Vec2 grab : {Vec2(100, 100), Vec2(80, 120), Vec2(124, 76)}) {
        tool->setPosition(100, 100);
        delegate.calls.clear();
        press(world(grab));
        move(world(grab + Vec2(12, -4)));
        // Both moves are measured from the grab point, so this one adds (18, -6) to the first and
        // the total travel is (30, -10).
        move(world(grab + Vec2(30, -10)));
        release(world(grab + Vec2(30, -10)));
        SCOPED_TRACE(::testing::Message() << "grabbed at " << grab.x << ", " << grab.y);
        EXPECT_NEAR(130, tool->getPositionX(), 1e-3);
        EXPECT_NEAR(90, tool->getPositionY(), 1e-3);
        // The delegate sees the new position in each move.
        EXPECT_EQ((std::vector<std::string>{"start", "move 112,96", "move 130,90", "end"}), delegate.calls);
    }
    // This log is not cleared inside the loop, so the check covers all three drags.
    EXPECT_TRUE(sceneLayer->calls.empty());
}

TEST_F(DraggableSpriteTest, CancelledTouchEndsTheDragLikeALiftedFinger)
{
    DraggableSprite* tool = addTool("door_error.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    press(world({100, 100}));
    move(world({110, 100}));
    cancel(world({110, 100}));
    EXPECT_EQ((std::vector<std::string>{"start", "move 110,100", "end"}), delegate.calls);
    EXPECT_FALSE(tool->isMoving());
}

TEST_F(DraggableSpriteTest, EnablingTwiceRegistersOnceAndOffStageNothingIsRegistered)
{
    engine::TouchDispatcher* dispatcher = runner()->getTouchDispatcher();
    // Made without addTool, so that it can be switched off and on before it has a parent. Enabling
    // it there must only be remembered; registration follows when it joins the running scene.
    DraggableSprite* tool = engine::make<clinic::kit::DraggableSprite>("door_error.png");
    ASSERT_NE(nullptr, tool);
    tool->setDelegate(&delegate);
    tool->setTouchEnabled(false);
    tool->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::TouchHandler*>(tool)));

    holder->addChild(tool);
    tool->setPosition(100, 100);
    EXPECT_TRUE(dispatcher->isRegistered(static_cast<engine::TouchHandler*>(tool)));
    tool->setTouchEnabled(true);
    tap(world({100, 100}));
    EXPECT_EQ((std::vector<std::string>{"start", "end"}), delegate.calls);

    tool->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::TouchHandler*>(tool)));
    delegate.calls.clear();
    tap(world({100, 100}));
    EXPECT_TRUE(delegate.calls.empty());

    // Leaving the stage unregisters; a disabled tool that comes back stays unregistered.
    tool->setTouchEnabled(true);
    // removeFromParent drops the parent's reference, so this one keeps the tool alive until the
    // holder takes it back. The release at the end balances it, and only EXPECT checks stand
    // between, so it is always reached.
    tool->retain();
    tool->removeFromParent();
    EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::TouchHandler*>(tool)));
    tool->setTouchEnabled(false);
    holder->addChild(tool);
    EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::TouchHandler*>(tool)));
    tool->release();
}

TEST_F(DraggableSpriteTest, DisablingDuringADragSendsNoEnd)
{
    DraggableSprite* tool = addTool("door_error.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    press(world({100, 100}));
    tool->setTouchEnabled(false);
    move(world({120, 100}));
    release(world({120, 100}));
    // A delegate can get a start with no matching end when the tool is disabled in mid-drag, so it
    // must not count on the pair.
    EXPECT_EQ((std::vector<std::string>{"start"}), delegate.calls);
    EXPECT_FLOAT_EQ(100, tool->getPositionX());
}

TEST_F(DraggableSpriteTest, MissingPictureGivesNoSprite)
{
    EXPECT_EQ(nullptr, engine::make<clinic::kit::DraggableSprite>("no_such_tool.png"));
}

TEST_F(DraggableSpriteTest, ToolWithoutADelegateStillDrags)
{
    DraggableSprite* tool = addTool("door_error.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    tool->setDelegate(nullptr);
    drag(world({100, 100}), world({140, 120}));
    EXPECT_NEAR(140, tool->getPositionX(), 1e-3);
    EXPECT_NEAR(120, tool->getPositionY(), 1e-3);
    EXPECT_FALSE(tool->isMoving());
}

// Real hands: the tool follows the finger that took it, whatever other fingers do meanwhile.
TEST_F(DraggableSpriteTest, ATwoFingerTouchMovesAndEndsTheToolOnlyByTheFingerThatTookIt)
{
    DraggableSprite* tool = addTool("door_error.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    enum Where { Elsewhere, OnTheTool };
    for (Where second : {Elsewhere, OnTheTool}) {
        SCOPED_TRACE(second == Elsewhere ? "second finger elsewhere" : "second finger on the tool");
        tool->setPosition(100, 100);
        delegate.calls.clear();
        sceneLayer->calls.clear();
        const Vec2 other = second == Elsewhere ? Vec2(250, 300) : Vec2(110, 110);
        press(world({100, 100}), 1);
        press(world(other), 2);
        // If the tool followed this finger it would shift by (-40, -40) and log an extra move
        // before "move 120,90".
        move(world(other + Vec2(-40, -40)), 2);
        move(world({120, 90}), 1);
        release(world(other + Vec2(-40, -40)), 2);
        EXPECT_TRUE(tool->isMoving()) << "the second finger's lift ended the drag";
        move(world({130, 95}), 1);
        release(world({130, 95}), 1);
        EXPECT_EQ((std::vector<std::string>{"start", "move 120,90", "move 130,95", "end"}), delegate.calls);
        EXPECT_FALSE(tool->isMoving());
        // A finger on the held tool is swallowed; one elsewhere goes on to the layer below.
        const std::vector<std::string> below =
            second == Elsewhere ? std::vector<std::string>{"began", "ended"} : std::vector<std::string>{};
        EXPECT_EQ(below, sceneLayer->calls);
    }
    // Afterwards a new finger takes it as usual.
    delegate.calls.clear();
    // The loop leaves the tool at (130, 95), so this grabs its centre and the travel of 10 ends at
    // 140.
    drag(world({130, 95}), world({140, 95}), 1, 3);
    EXPECT_EQ((std::vector<std::string>{"start", "move 140,95", "end"}), delegate.calls);
}

TEST_F(DraggableSpriteTest, ATouchLostWhileTheToolWasDisabledLeavesItFreeForTheNextFinger)
{
    DraggableSprite* tool = addTool("door_error.png", {100, 100});
    ASSERT_NE(nullptr, tool);
    press(world({100, 100}), 1);
    // Disabling drops the held touch at once, and enabling again does not resume it, although
    // finger 1 is still down.
    tool->setTouchEnabled(false);
    EXPECT_FALSE(tool->isMoving());
    tool->setTouchEnabled(true);
    delegate.calls.clear();
    press(world({100, 100}), 2);
    move(world({110, 100}), 2);
    release(world({110, 100}), 2);
    // Finger 1 lifts only after finger 2's drag is over; its late release must not add a second
    // "end".
    release(world({100, 100}), 1);
    EXPECT_EQ((std::vector<std::string>{"start", "move 110,100", "end"}), delegate.calls);
}
