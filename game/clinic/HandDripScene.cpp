// The drip needle on the back of the hand.
#include "game/clinic/HandDripScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace clinic {

using engine::Vec2;

namespace {

// Runs the drip needle treatment as a chain of swab, needle and plaster, on top of the tool tray.
// init builds the hand with its mask and stains, gives the tray the needle steps, then creates the
// tools and makes the swab current. Once the needle is pushed in, needlePushedIn leads to
// actionToolNeedleInCallBack, which makes the plaster current. The plaster's z-order changes along
// the way: below the hand while it waits or beckons, above it while dragged.
constexpr float W = TreatmentScene::kFrameWidth;

// On the hand, fractions of its size A × B.
constexpr Vec2 kMaskAt{0.2953125f, 0.301042f};
// Both stains share this point; the mask at z-order 3 lies between stain 2 at 1 and stain 1 at 4.
constexpr Vec2 kStainsAt{0.2984375f, 0.234375f};
constexpr Vec2 kTipCircleAt{0.45625f, 0.33542f};
// The hand's lower edge, in desk heights above the frame's bottom.
constexpr float kHandY = 1.2f;

// From dock to pushed in, the needle moves 0.069 of the hand's width to the left and 0.075 of its
// height up.
constexpr NeedleSteps kSteps{
    .swabTag = HandDripScene::kSwabTag,
    .needleTag = HandDripScene::kNeedleTag,
    .plasterTag = HandDripScene::kPlasterTag,
    .needleDock = {0.499f, 0.304167f},
    .needlePushedIn = {0.43f, 0.379167f},
    .plasterDock = {0.48f, 0.335f},
    .needleZ = HandDripScene::kNeedleOnHandZ,
    .plasterZ = HandDripScene::kPlasterOnHandZ,
    .stainFade = {160, 2},
};
// The needle's tip may not rise so high that the picture's lower edge leaves the frame's bottom.
constexpr float kNeedleTopLimit = 0.95f;

// The needle's anchor is its top left corner, so its position is the position of its tip;
// checkToolMoveIsOutScope relies on this.
const TrayToolSpec kTools[] = {
    {.tag = HandDripScene::kSwabTag, .name = "swab", .picture = "tool_niezi.png", .anchor = {1, 1}, .z = 3,
     .home = {0.33f, 0, 1.2f}, .touchesOn = false},
    {.tag = HandDripScene::kPlasterTag, .name = "plaster", .picture = "tool_chuangketie.png", .anchor = {0.5f, 0.5f},
     .z = 4, .home = {0.65f, 0.5f, 0.7f}, .touchesOn = true},
    {.tag = HandDripScene::kNeedleTag, .name = "needle", .picture = "tool_diaozhen.png", .anchor = {0, 1}, .z = 5,
     .home = {0.4f, 0, 1.2f}, .touchesOn = true},
};

} // namespace

const kit::SceneKind HandDripScene::kScene = kit::registerScene("hand_drip", &HandDripScene::scene);

engine::Scene* HandDripScene::scene() { return buildScene<HandDripScene>("bg_shoubu.png"); }

bool HandDripScene::init()
{
    if (!initTreatmentScene({.deskZ = kDeskZ})) return false;
    m_hand = engine::make<engine::Sprite>(patientPicture("character_%d_shoubei.png"));
    if (m_hand) {
        m_hand->setAnchorPoint(Vec2(0, 0));
        // With a desk height of 200, the hand's lower edge lies at 240.
        m_hand->setPosition(0, kHandY * getDeskHeight());
        m_toolLayer->addChild(m_hand, kHandZ);
        // The hand has to be the part before the mask, stains and tip circle are added, since
        // their places are fractions of it.
        setPart(m_hand);
        m_targetMask = addPartPicture(patientPicture("character_%d_shoubei_mask.png"), kMaskZ, kMaskAt);
        if ((m_stain1 = addPartPicture("zys_sb_1.png", kStain1Z, kStainsAt))) m_stain1->setOpacity(0);
        if ((m_stain2 = addPartPicture("zys_sb_2.png", kStain2Z, kStainsAt))) m_stain2->setOpacity(0);
        createTipCircle(partPoint(kTipCircleAt));
        useNeedleSteps(kSteps, m_stain1, m_stain2);
    } else {
        // A missing hand is only logged: the tools are still created and init succeeds, but no
        // needle steps are set.
        engine::log("hand_drip: missing picture %s",
                    patientPicture("character_%d_shoubei.png").c_str());
    }
    createToolSets();
    return true;
}

void HandDripScene::createToolSets()
{
    for (const TrayToolSpec& spec : kTools) createTrayTool(spec);
    // Comes after the loop because the swab must exist before it can be made current.
    makeToolCurrent(kSwabTag);
}

// ---- beckoning and drags ----

void HandDripScene::tipToMoveToolAction(engine::Node* tool)
{
    // A held tool is left alone, so beckoning cannot drop the plaster below the hand in mid-drag.
    if (!tool || isHeld(tool)) return;
    // The parent test matters once the plaster has left the tool layer, which may only reorder its
    // own children.
    if (tool->getTag() == kPlasterTag && tool->getParent() == m_toolLayer)
        m_toolLayer->reorderChild(tool, kPlasterBelowHandZ);
    ToolTray::tipToMoveToolAction(tool);
}

void HandDripScene::didStartMovingSprite(kit::DraggableSprite* tool)
{
    ToolTray::didStartMovingSprite(tool);
    // Done after the tray's start, so that this z-order is the last one set.
    if (tool->getTag() == kPlasterTag && tool->getParent() == m_toolLayer)
        m_toolLayer->reorderChild(tool, kPlasterDraggedZ);
}

void HandDripScene::checkToolMoveIsOutScope(engine::Node* tool)
{
    if (!tool || tool->getTag() != kNeedleTag) return;
    // A needle 200 wide and 300 high keeps x within 0 to W − 200 and y between the desk height and
    // 285, which leaves its lower edge at −15 or less. If the limits ever cross, the later test
    // wins.
    const engine::Size size = tool->getContentSize();
    Vec2 p = tool->getPosition();
    if (p.x < 0) p.x = 0;
    if (p.x > W - size.width) p.x = W - size.width;
    if (p.y < getDeskHeight()) p.y = getDeskHeight();
    if (p.y > kNeedleTopLimit * size.height) p.y = kNeedleTopLimit * size.height;
    tool->setPosition(p);
}

// ---- the needle ----

void HandDripScene::needleWillDock(kit::DraggableSprite*)
{
    if (engine::Node* plaster = getToolByTag(kPlasterTag); plaster && plaster->getParent() == m_toolLayer)
        m_toolLayer->reorderChild(plaster, kPlasterBelowHandZ);
}

void HandDripScene::actionToolNeedleIn(engine::Node* needle) { pushNeedleIn(needle); }

void HandDripScene::needlePushedIn(engine::Node* needle) { actionToolNeedleInCallBack(needle); }

void HandDripScene::actionToolNeedleInCallBack(engine::Node*)
{
    // The tag is set before beckoning starts. If the plaster is not in the tool layer, the lookup
    // gives null and tipToMoveToolAction returns at once.
    m_currentTool = kPlasterTag;
    tipToMoveToolAction(m_toolLayer->getChildByTag(kPlasterTag));
}

} // namespace clinic
