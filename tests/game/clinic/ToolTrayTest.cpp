// The treatment skeleton and tool tray on a small scene of their own: a swab that dabs a stain on
// the target mask and a pad that docks on the patient part. Real touches, stand-in pictures.
#include "game/clinic/ToolTray.h"

#include "engine/actions/Call.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/SceneTransition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"

#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "game/app/GameState.h"
#include "game/clinic/ChainTable.h"
#include "game/fixtures/DragFixture.h"
#include "game/scenekit/GestureHint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace clinic;
using namespace clinic::kit;

namespace {

using engine::Vec2;

// Docking gives the pad the third tag in place of its second one, so after that a search for kPad
// no longer finds it.
constexpr int kSwab = 1001, kPad = 1002, kDockedPad = 2002;
// Part space: the mask's lower-left corner, where the pad slides once docked.
constexpr Vec2 kMaskAt{100, 100}, kDockAt{150, 150};

// Stand-ins: the part "character_1_arm.png" (300 × 340) hangs from the top right corner, so its
// lower-left corner is at (20, 140); the mask (68 × 46) lies at (120..188, 240..286) on 2:3.
class TrayScene : public ToolTray {
public:
    // Static because scene() takes no arguments: a test sets the style before build(), and init()
    // reads it from here. SetUp puts the default back for each test.
    static TreatmentStyle s_style;
    static int s_nextScenes;

    static engine::Scene* scene() { return buildScene<TrayScene>("bg_gebo_2.png"); }

    // The order matters. initTreatmentScene comes first because it provides the patient layer used
    // right after it, and makeToolCurrent comes last because the swab has to exist before it can
    // beckon.
    bool init() override
    {
        if (!initTreatmentScene(s_style)) return false;
        part = engine::make<engine::Sprite>(patientPicture("character_%d_arm.png"));
        part->setAnchorPoint({1, 1});
        part->setPosition(kFrameWidth, kFrameHeight);
        m_patientLayer->addChild(part, 1);
        setPart(part);
        m_targetMask = engine::make<engine::Sprite>("character_1_arm_mask.png");
        m_targetMask->setAnchorPoint({0, 0});
        m_targetMask->setPosition(kMaskAt);
        part->addChild(m_targetMask, 3);
        stain = engine::make<engine::Sprite>("zys_gb_3.png");
        // Starts unseen; dabbing raises the opacity, so its value tells a test how far the effect
        // has got.
        stain->setOpacity(0);
        part->addChild(stain, 4);
        createTipCircle({130, 120});
        // The home's first number is a share of the frame width and the third a share of the desk
        // height: 0.35 × 320 = 112 and 1.2 × 160 = 192. The anchor at the upper right means that
        // the tool's position is that corner, not its middle.
        swab = static_cast<DraggableSprite*>(createTrayTool(
            {.tag = kSwab, .picture = "tool_niezi.png", .anchor = {1, 1}, .home = {0.35f, 0, 1.2f}}));
        // touchesOn lets a finger take the pad while the swab is still current. The tests of a
        // tool that is not current, and of two hands, need that.
        pad = static_cast<DraggableSprite*>(
            createTrayTool({.tag = kPad, .picture = "tool_bengdai.png", .home = {0.7f, 0, 0.5f}, .touchesOn = true}));
        makeToolCurrent(kSwab);
        return true;
    }

    // m_freshDrag still set means the target was not reached in this drag: the circle hides and
    // the base class sends the tool home. Otherwise the swab is finished, which runs the stain to
    // its end and sends the swab off.
    void didEndMovingSprite(DraggableSprite* tool) override
    {
        calls.push_back("end " + std::to_string(tool->getTag()));
        if (m_freshDrag) {
            setTipCircleOpacity(0);
            ToolTray::didEndMovingSprite(tool);
        } else if (tool == swab) {
            finishSwab(tool, {stain});
        }
    }
    // Only records the call, and only for the pad, so a test can count one entry for each move.
    void checkToolMoveIsOutScope(engine::Node* tool) override
    {
        if (tool == pad) calls.push_back("clamp");
    }

    engine::Sprite* part = nullptr;
    engine::Sprite* stain = nullptr;
    DraggableSprite* swab = nullptr;
    DraggableSprite* pad = nullptr;
    std::vector<std::string> calls;
    using ToolTray::getTargetMaskBox;

protected:
    // The swab passes both inside and outside on, because the dab has to pause when it leaves the
    // mask and go on when it returns. {160, 2} raises the stain to opacity 160 in 2 s, or 80 a
    // second. The pad docks on the first move that finds it inside.
    void moveCurrentTool(DraggableSprite* tool, const Vec2& p) override
    {
        const bool inside = getTargetMaskBox().containsPoint(p);
        if (tool == swab) {
            applyDabPattern(inside, {stain}, {160, 2});
        } else if (tool == pad && inside) {
            m_freshDrag = false;
            setTipCircleOpacity(0);
            // Read before dockTool changes the parent, as the place on screen that docking must
            // keep.
            dockedAt = tool->convertToWorldSpace(tool->getAnchorPointInPoints());
            dockTool(tool, part, 5, kDockedPad);
            // The end callback sits behind the slide in one sequence, so the next button cannot
            // appear until the pad has rested at kDockAt. The captured RefPtr keeps the scene
            // alive for as long as the action holds the callback.
            tool->runAction(engine::make<engine::Sequence>(
                engine::make<engine::MoveTo>(0.5f, kDockAt),
                engine::make<engine::Call>(
                    [self = engine::RefPtr(this), node = tool] { self->actionToolAllEndCallBack(node); })));
        }
    }
    // Hands the turn on only once the swab has gone, so the pad does not beckon while the swab is
    // still sliding out.
    void toolDidLeaveScene(engine::Node* tool) override
    {
        calls.push_back("left " + std::to_string(tool->getTag()));
        if (tool->getTag() == kSwab) makeToolCurrent(kPad);
    }
    const SceneKind& sceneKind() const override;

public:
    // World position of the pad's anchor in the instant before it docked.
    Vec2 dockedAt;
};

TreatmentStyle TrayScene::s_style;
int TrayScene::s_nextScenes = 0;

// The tray scene's chain: whatever the complaint, a plain scene follows it, counted as it is made.
const SceneKind kTrayScene{"tray", nullptr};
// Counts when the scene is made, not when it is shown, so a second press that builds another scene
// is caught even if that scene never runs.
const SceneKind kAfterTray{"after_tray", []() -> engine::Scene* {
                               ++TrayScene::s_nextScenes;
                               return engine::make<engine::Scene>();
                           }};
const ChainTable kTrayChain({{Complaint::Cold, {&kTrayScene, &kAfterTray}}});
const SceneKind& TrayScene::sceneKind() const { return kTrayScene; }

class ToolTrayTest : public DragFixture {
protected:
    void SetUp() override
    {
        DragFixture::SetUp();
        // A skip in the base SetUp does not end this function by itself, so it has to return here.
        if (IsSkipped()) return;
        // Fills the %d in the patient picture's name, giving character_1_arm.png.
        GameState::getGameInstance()->m_character = 1;
        TrayScene::s_style = {};
        TrayScene::s_nextScenes = 0;
        useChains(&kTrayChain);
    }
    void TearDown() override
    {
        // The chain table is global to the game code, so it is taken back here; otherwise later
        // tests would run on the tray's chain.
        useChains(nullptr);
        DragFixture::TearDown();
    }

    // Call it after the style and the hidden pictures are set, since init() reads both. The
    // reference and m_scene hold until another scene is run or the runner restarts.
    TrayScene& build()
    {
        runScene(TrayScene::scene());
        step();
        m_scene = runningLayer<TrayScene>();
        EXPECT_NE(m_scene, nullptr);
        return *m_scene;
    }

    // On the 2:3 screen this is the middle of the mask box, (154, 263).
    Vec2 onMask() const { return worldCentre(m_scene->getTargetMask()); }
    // Away from the mask, and reached from the desk without crossing it.
    Vec2 offMask() const { return {60, 300}; }

    TrayScene* m_scene = nullptr;
};

TEST_F(ToolTrayTest, TheSkeletonPinsItsLayersAndPlacesStripNextButtonAndDesk)
{
    struct Case {
        const char* name;
        engine::Size pixels;
        TreatmentStyle style;
        float topY;
    };
    const Case cases[] = {
        {"2:3", {640, 960}, {}, 0},
        {"9:16", {720, 1280}, {}, 88.889f},
        {"9:16, infusion style", {720, 1280}, {.deskZ = 1, .nextButtonShown = true, .bodyLayer = true}, 88.889f},
    };
    for (const Case& c : cases) {
        restartRunner(c.pixels.width, c.pixels.height);
        TrayScene::s_style = c.style;
        TrayScene& s = build();
        std::vector<engine::Node*> layers;
        // Keeps only the layers: the scene's own layer, sprites, the gesture hint and anything at
        // z 0 or below are passed over. The children's order is compared as well as their z.
        for (engine::Node* child : runner()->getRunningScene()->getChildren())
            if (child != &s && !dynamic_cast<engine::Sprite*>(child) && child->getZOrder() > 0 &&
                child != s.getGestureHint())
                layers.push_back(child);
        std::vector<engine::Node*> expected = {s.getPatientLayer(), s.getToolLayer(), s.getMenuLayer(),
                                               s.getStripLayer()};
        // The body layer shares z 1 with the patient layer, so its place in the list is what keeps
        // it behind.
        if (c.style.bodyLayer) expected.insert(expected.begin(), s.getBodyLayer());
        EXPECT_EQ(layers, expected) << c.name;
        EXPECT_EQ(s.getPatientLayer()->getZOrder(), 1);
        EXPECT_EQ(s.getToolLayer()->getZOrder(), 2);
        EXPECT_EQ(s.getMenuLayer()->getZOrder(), 3);
        EXPECT_EQ(s.getStripLayer()->getZOrder(), 4);
        if (c.style.bodyLayer) {
            EXPECT_EQ(s.getBodyLayer()->getZOrder(), 1);
            EXPECT_EQ(s.getBodyLayer()->getPosition(), Vec2(0, 0)) << c.name;
        } else {
            EXPECT_EQ(s.getBodyLayer(), nullptr);
        }
        EXPECT_NEAR(s.getPatientLayer()->getPositionY(), c.topY, 0.01f) << c.name;
        EXPECT_NEAR(s.getMenuLayer()->getPositionY(), c.topY, 0.01f) << c.name;
        EXPECT_EQ(s.getToolLayer()->getPosition(), Vec2(0, 0)) << c.name;

        // Strip 320 × 50: centred, top edge on the frame's; next button 60 × 40 just under it.
        EXPECT_EQ(s.getStrip()->getPosition(), Vec2(160, 455)) << c.name;
        EXPECT_EQ(s.getNextItem()->getPosition(), Vec2(290, 410)) << c.name;
        EXPECT_EQ(s.getNextItem()->getTag(), 202);
        EXPECT_EQ(s.getNextItem()->isVisible(), c.style.nextButtonShown) << c.name;
        EXPECT_EQ(s.getDesk()->getPosition(), Vec2(160, 80)) << c.name;
        EXPECT_EQ(s.getDesk()->getZOrder(), c.style.deskZ) << c.name;
        EXPECT_EQ(s.getCharacter(), 1);
        EXPECT_EQ(s.getToolHome(kSwab), Vec2(112, 192));
        EXPECT_EQ(s.getToolHome(kPad), Vec2(224, 80));
    }
}

TEST_F(ToolTrayTest, OnlyTheCurrentToolBeckonsAndTheTipCircleKeepsPulsing)
{
    TrayScene& s = build();
    EXPECT_EQ(s.getCurrentTool(), kSwab);
    EXPECT_TRUE(s.swab->isTouchEnabled()) << "beckoning switches the current tool's touches on";
    EXPECT_EQ(s.pad->numberOfRunningActions(), 0u);
    engine::Sprite* circle = s.getTipCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getOpacity(), 0);
    EXPECT_NEAR(circle->getScale(), 0.8f, 0.01f);
    EXPECT_EQ(circle->getZOrder(), 10);

    struct Sample {
        float at, swabScale, circleScale;
    };
    // The circle climbs 0.2 in 0.5 s: at 0.4 s it is at 0.8 + 0.16 = 0.96, and at 0.8 s, on the
    // way down, at 1.0 - 0.12 = 0.88. After 10 s it has done ten whole rounds and is at 0.8, while
    // the tool has done twelve and a half and is at 1.1.
    float now = 0;
    // Tool: 1.1 at 0.4 s, 1.0 at 0.8 s; circle: 1.0 at 0.5 s, 0.8 at 1 s.
    for (const Sample& sample : {Sample{0.4f, 1.1f, 0.96f}, Sample{0.8f, 1.0f, 0.88f}, Sample{1.2f, 1.1f, 0.88f},
                                 Sample{10.0f, 1.1f, 0.8f}}) {
        // The samples give times since the start, so only the difference from the last one is
        // played.
        advance(sample.at - now);
        now = sample.at;
        EXPECT_NEAR(s.swab->getScale(), sample.swabScale, 0.01f) << "at " << sample.at;
        EXPECT_NEAR(circle->getScale(), sample.circleScale, 0.01f) << "at " << sample.at;
        EXPECT_FLOAT_EQ(s.pad->getScale(), 1) << "at " << sample.at;
    }

    // Beckoning a tool that is not current does nothing.
    s.tipToMoveToolAction(s.pad);
    s.tipToMoveToolAction(nullptr);
    EXPECT_EQ(s.pad->numberOfRunningActions(), 0u);
}

TEST_F(ToolTrayTest, AToolThatIsNotCurrentDoesNothingOnTheTargetAndGoesHomeWithoutPulsing)
{
    TrayScene& s = build();
    const Vec2 home = s.pad->getPosition();
    // The last argument leaves the finger down, so the state can be checked in the middle of the
    // drag. The 6 is the number of moves, which the clamp count below must match.
    dragToolTo(s.pad, worldCentre(s.pad), onMask(), 6, false);
    EXPECT_EQ(s.pad->getParent(), s.getToolLayer()) << "a tool that is not current docked";
    EXPECT_EQ(s.getTipCircle()->getOpacity(), 0) << "the tip circle shows for a tool that is not current";
    EXPECT_TRUE(s.isFreshDrag());
    EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "clamp"), 6) << "the clamp runs on every move";
    release(onMask());
    // Half of the 0.3 s return, so the pad must still be on its way; the next 0.2 s takes it past
    // the end.
    advance(0.15f);
    EXPECT_NE(s.pad->getPosition(), home) << "the return is not a 0.3 s move";
    advance(0.2f);
    EXPECT_EQ(s.pad->getPosition(), home);
    // Long enough to tell: a pulse begun on arrival would now be about 0.25 s into its second
    // round, at roughly 1.06 and not back at 1.
    advance(1);
    EXPECT_FLOAT_EQ(s.pad->getScale(), 1) << "a tool that is not current pulses after its return";
    EXPECT_EQ(s.stain->getOpacity(), 0);
}

TEST_F(ToolTrayTest, TheCurrentToolDroppedBeforeItReachedTheTargetGoesHomeAndPulsesAgain)
{
    TrayScene& s = build();
    advance(0.2f);
    const Vec2 home = s.swab->getPosition();
    dragToolTo(s.swab, worldCentre(s.swab), offMask(), 6, false);
    EXPECT_EQ(s.swab->numberOfRunningActions(), 0u) << "the pulse does not stop on a drag";
    EXPECT_EQ(s.getTipCircle()->getOpacity(), 255) << "the tip circle hides while the current tool is dragged";
    release(offMask());
    EXPECT_EQ(s.getTipCircle()->getOpacity(), 0);

    // Picked up again while it is on its way home: the return stops where it is.
    advance(0.1f);
    const Vec2 halfway = s.swab->getPosition();
    press(worldCentre(s.swab));
    // A whole return's length passes with the finger down, so a move that had gone on would have
    // reached home by now.
    advance(0.3f);
    EXPECT_EQ(s.swab->getPosition(), halfway);
    release(worldCentre(s.swab));
    // The release starts a return of its own from the halfway point, and that one is done after
    // 0.3 s.
    advance(0.31f);
    EXPECT_EQ(s.swab->getPosition(), home);
    advance(0.4f);
    EXPECT_NEAR(s.swab->getScale(), 1.1f, 0.02f) << "the current tool does not pulse again";
}

TEST_F(ToolTrayTest, ASwabsEffectRunsOnlyWhileItIsOverTheTargetAndFinishesAfterIt)
{
    TrayScene& s = build();
    dragToolTo(s.swab, worldCentre(s.swab), onMask(), 6, false);
    EXPECT_FALSE(s.isFreshDrag());
    EXPECT_TRUE(s.isEffectStarted());
    EXPECT_EQ(s.getTipCircle()->getOpacity(), 0);
    advance(1);
    // One second at 80 a second. The slack of 3 is about 0.04 s of the rise.
    const uint8_t halfway = s.stain->getOpacity();
    EXPECT_NEAR(halfway, 80, 3);

    // The swab is held by its middle but its position is its upper right corner. Adding the gap
    // between the two gives the finger place that brings the corner, the point tested against the
    // mask, to the wanted spot.
    move(offMask() - worldPosition(s.swab) + worldCentre(s.swab));
    EXPECT_EQ(s.getTipCircle()->getOpacity(), 0) << "the target was reached in this drag: the circle stays hidden";
    advance(1);
    EXPECT_EQ(s.stain->getOpacity(), halfway) << "the effect runs on while the swab is off the target";

    const Vec2 finger = onMask() - worldPosition(s.swab) + worldCentre(s.swab);
    move(finger);
    advance(0.5f);
    EXPECT_NEAR(s.stain->getOpacity(), 120, 3) << "the effect did not continue from where it was";

    // Lifted: the effect runs to its end, the swab leaves to the left in 0.5 s, the pad beckons.
    release(finger);
    EXPECT_FALSE(s.swab->isTouchEnabled());
    EXPECT_FALSE(s.isEffectStarted());
    // The swab needs 0.5 s to leave, so 0.45 s is just before the change of turn and the 0.1 s
    // that follows is just after it. The stain still lacks 40 of its 160, which also takes 0.5 s.
    advance(0.45f);
    EXPECT_EQ(s.getCurrentTool(), kSwab) << "the next tool is current before the swab has left";
    advance(0.1f);
    EXPECT_EQ(s.stain->getOpacity(), 160);
    EXPECT_EQ(s.getCurrentTool(), kPad);
    // The swab is gone from the tray here, so s.swab must not be used from this point on.
    EXPECT_EQ(s.getToolByTag(kSwab), nullptr);
    EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "left 1001"), 1);
    EXPECT_EQ(s.getToolLayer()->getChildByTag(kSwab), nullptr) << "the swab was not removed";
    advance(0.4f);
    EXPECT_NEAR(s.pad->getScale(), 1.1f, 0.02f) << "the next tool does not beckon";
}

// Two hands on the tray: each tool's drag is its own. The swab that touched the target finishes
// whenever the other hand takes the pad, and the pad, dropped anywhere else, goes home.
TEST_F(ToolTrayTest, EachToolsDragIsItsOwnWhileTwoHandsHoldTools)
{
    // Run both ways because the second hand's press could disturb the swab's drag either before it
    // reaches the target or after.
    for (bool padFirst : {true, false}) {
        SCOPED_TRACE(padFirst ? "pad taken first" : "pad taken while the swab is on the target");
        restartRunner(640, 960);
        TrayScene& s = build();
        advance(0.2f);
        const Vec2 padHome = s.pad->getPosition();
        const Vec2 padGrab = worldCentre(s.pad);
        if (padFirst) press(padGrab, 2);
        const Vec2 grab = worldCentre(s.swab);
        const Vec2 finger = onMask() - worldPosition(s.swab) + grab;
        press(grab, 1);
        for (int i = 1; i <= 6; ++i) move(grab + (finger - grab) * (i / 6.0f), 1);
        if (!padFirst) press(padGrab, 2);
        move(padGrab + Vec2(0, 30), 2);
        // The swab is let go while the pad is still held. If the two drags shared one fresh mark,
        // the pad's press could make the swab go home, or the swab's touch could leave the pad
        // where it was dropped.
        release(finger, 1);
        release(padGrab + Vec2(0, 30), 2);
        // Covers both the swab's 0.5 s exit and the pad's 0.3 s return.
        advance(0.6f);
        EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "left 1001"), 1) << "the swab did not finish";
        EXPECT_EQ(s.pad->getPosition(), padHome) << "the pad stayed where it was dropped";
    }
}

TEST_F(ToolTrayTest, TheSwabLeavesToJustBeyondTheLeftEdge)
{
    TrayScene& s = build();
    engine::RefPtr<DraggableSprite> swab(s.swab); // outlives its removal
    dragToolTo(s.swab, worldCentre(s.swab), onMask());
    const float y = swab->getPositionY();
    advance(0.25f);
    EXPECT_GT(swab->getPositionX(), 0) << "the leaving is not a 0.5 s move";
    advance(0.3f);
    EXPECT_EQ(swab->getParent(), nullptr);
    // The position is the swab's right edge, so it ends a full width clear of the screen, from -40
    // to -20.
    EXPECT_FLOAT_EQ(swab->getPositionX(), -20) << "the swab (20 wide) does not end at x = −w";
    EXPECT_FLOAT_EQ(swab->getPositionY(), y);
}

TEST_F(ToolTrayTest, ADockedToolStaysWhereItWasOnScreenThenSlidesAndGetsNoEndCall)
{
    TrayScene& s = build();
    dragToolTo(s.swab, worldCentre(s.swab), onMask());
    advance(0.6f);
    ASSERT_EQ(s.getCurrentTool(), kPad);

    DraggableSprite* pad = s.pad;
    const Vec2 grab = worldCentre(pad);
    press(grab);
    EXPECT_EQ(s.getTipCircle()->getOpacity(), 255);
    // Off the middle on purpose, yet inside: the mask reaches 34 to each side and 23 up and down.
    const Vec2 target = onMask() + Vec2(10, 5);
    const Vec2 to = grab + (target - worldPosition(pad));
    // The pad may dock on an earlier move than the sixth, as soon as it enters the mask. That is
    // why its place is compared with dockedAt below and not with target.
    for (int i = 1; i <= 6; ++i) move(grab + (to - grab) * (i / 6.0f));
    EXPECT_EQ(pad->getParent(), s.part) << "the pad did not dock on the part";
    EXPECT_EQ(pad->getTag(), kDockedPad);
    EXPECT_EQ(pad->getZOrder(), 5);
    EXPECT_FALSE(pad->isTouchEnabled());
    EXPECT_LT(distance(worldAnchor(pad), s.dockedAt), 0.01f) << "docking moved the pad on screen";
    EXPECT_EQ(s.getTipCircle()->getOpacity(), 0);
    // Cleared so that a clamp or an end call caused by the moves after docking would stand out in
    // an empty list.
    s.calls.clear();
    move(to + Vec2(40, 40));
    release(to + Vec2(40, 40));
    EXPECT_EQ(s.calls, std::vector<std::string>{}) << "a docked tool got more calls";
    EXPECT_LT(distance(worldAnchor(pad), s.dockedAt), 0.01f) << "the drag went on after docking";

    EXPECT_FALSE(s.getNextItem()->isVisible());
    advance(0.45f);
    EXPECT_FALSE(s.getNextItem()->isVisible()) << "the next button shows before the last slide ended";
    advance(0.1f);
    // Measured in the part's space, because the part is the pad's parent now.
    EXPECT_EQ(pad->getPosition(), kDockAt);
    EXPECT_TRUE(s.getNextItem()->isVisible());
}

TEST_F(ToolTrayTest, TheNextButtonCannotBePressedBeforeTheEndAndLeavesOnceAfterIt)
{
    TrayScene& s = build();
    const Vec2 next = worldCentre(s.getNextItem());
    tap(next);
    step();
    EXPECT_EQ(TrayScene::s_nextScenes, 0) << "the hidden next button was pressed";
    EXPECT_EQ(plays("main_button.wav"), 0);

    // Ends the treatment directly, without playing the tools; the tray needs no tool for this
    // call.
    s.actionToolAllEndCallBack(nullptr);
    // Two taps with no step between them, so the second arrives before the scene has had a chance
    // to change.
    tap(next);
    tap(next);
    EXPECT_EQ(TrayScene::s_nextScenes, 1) << "a second press built another scene";
    EXPECT_EQ(plays("main_button.wav"), 1);
    step();
    EXPECT_NE(dynamic_cast<engine::SceneTransition*>(runner()->getRunningScene()), nullptr) << "no fade";
    advance(0.35f);
    EXPECT_EQ(runningLayer<TrayScene>(), nullptr);
}

TEST_F(ToolTrayTest, MissingPicturesLeaveTheirNodesOut)
{
    hidePictures({"tool_desk.png", "ui_advert.png", "next1.png", "tip_yuanquan.png", "tool_bengdai.png"});
    TrayScene& s = build();
    // The tools hang off the desk: an empty desk of the picture's size stands in, drawing nothing.
    ASSERT_NE(s.getDesk(), nullptr);
    EXPECT_EQ(s.getDesk()->getTexture(), nullptr);
    EXPECT_EQ(s.getDesk()->getContentSize(), engine::Size(320, 77));
    EXPECT_EQ(s.getStrip(), nullptr);
    // The next button shows its pressed picture.
    ASSERT_NE(s.getNextItem(), nullptr);
    EXPECT_EQ(s.getTipCircle(), nullptr);
    // The pad stands in unseen (so no finger can take it) and waits for its turn.
    ASSERT_NE(s.pad, nullptr);
    EXPECT_TRUE(s.isStandIn(s.pad));
    EXPECT_FALSE(s.isStandIn(s.swab));
    EXPECT_FALSE(s.pad->isVisible());
    EXPECT_EQ(s.pad->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(s.getDeskHeight(), 77);
    // The homes follow the height of the desk in use: 1.2 × 77 = 92.4 here, against 192 in the
    // skeleton test.
    EXPECT_EQ(s.getToolHome(kSwab), Vec2(112, 1.2f * 77));
    advance(0.6f);
    EXPECT_EQ(s.pad->getParent(), s.getToolLayer()) << "a stand-in played before its turn";
    dragToolTo(s.swab, worldCentre(s.swab), onMask());
    advance(0.55f);
    // Current now: it plays its own step, onto the mask, so the treatment still ends.
    EXPECT_EQ(s.getCurrentTool(), kPad);
    step();
    EXPECT_EQ(s.pad->getParent(), s.part) << "the stand-in did not dock";
    EXPECT_EQ(s.pad->getTag(), kDockedPad);
    EXPECT_FALSE(s.pad->isTouchEnabled());
    advance(0.55f);
    EXPECT_TRUE(s.getNextItem()->isVisible());
}

} // namespace
