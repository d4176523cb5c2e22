// The drip needle on the back of the hand.
#include "game/clinic/WK_ShouBieZhaDiaoZhenScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/clinic/WK_ShuYeScene.h"

using engine::Vec2;

namespace {

constexpr float W = WK_TreatmentScene::kFrameWidth;

// On the hand, fractions of its size A × B.
constexpr Vec2 kMaskAt{0.2953125f, 0.301042f};
constexpr Vec2 kStainsAt{0.2984375f, 0.234375f};
constexpr Vec2 kTipCircleAt{0.45625f, 0.33542f};
// The hand's lower edge, in desk heights above the frame's bottom.
constexpr float kHandY = 1.2f;

// The docked needle moves left and up as it is pushed in. On a hand 1000 × 800 it goes from about
// (499, 243) to (430, 303).
constexpr WK_NeedleSteps kSteps{
    .swabTag = WK_ShouBieZhaDiaoZhenScene::kSwabTag,
    .needleTag = WK_ShouBieZhaDiaoZhenScene::kNeedleTag,
    .plasterTag = WK_ShouBieZhaDiaoZhenScene::kPlasterTag,
    .needleDock = {0.499f, 0.304167f},
    .needlePushedIn = {0.43f, 0.379167f},
    .plasterDock = {0.48f, 0.335f},
    .needleZ = WK_ShouBieZhaDiaoZhenScene::kNeedleOnHandZ,
    .plasterZ = WK_ShouBieZhaDiaoZhenScene::kPlasterOnHandZ,
    .stainFade = {160, 2},
};
// The needle's tip may not rise so high that the picture's lower edge leaves the frame's bottom.
constexpr float kNeedleTopLimit = 0.95f;

// The needle's anchor {0, 1} makes its position the top-left corner of its picture, and
// checkToolMoveIsOutScope measures its limits from that corner.
const WK_TrayToolSpec kTools[] = {
    {.tag = WK_ShouBieZhaDiaoZhenScene::kSwabTag, .picture = "tool_niezi.png", .anchor = {1, 1}, .z = 3,
     .home = {0.33f, 0, 1.2f}, .touchesOn = false},
    {.tag = WK_ShouBieZhaDiaoZhenScene::kPlasterTag, .picture = "tool_chuangketie.png", .anchor = {0.5f, 0.5f},
     .z = 4, .home = {0.65f, 0.5f, 0.7f}, .touchesOn = true},
    {.tag = WK_ShouBieZhaDiaoZhenScene::kNeedleTag, .picture = "tool_diaozhen.png", .anchor = {0, 1}, .z = 5,
     .home = {0.4f, 0, 1.2f}, .touchesOn = true},
};



} // namespace

engine::Scene* WK_ShouBieZhaDiaoZhenScene::scene() { return buildScene<WK_ShouBieZhaDiaoZhenScene>("bg_shoubu.png"); }

WK_ShouBieZhaDiaoZhenScene* WK_ShouBieZhaDiaoZhenScene::create()
{
    return initOrDelete(new WK_ShouBieZhaDiaoZhenScene());
}

bool WK_ShouBieZhaDiaoZhenScene::init()
{
    // The base goes first because the desk height it sets up is needed to place the hand.
    if (!initTreatmentScene({.deskZ = kDeskZ})) return false;
    m_pHand = engine::Sprite::create(patientPicture("character_%d_shoubei.png"));
    if (m_pHand) {
        m_pHand->setAnchorPoint(Vec2(0, 0));
        // Anchored at its lower-left corner, the hand starts 1.2 desk heights up: over a desk 200
        // high it begins at y = 240.
        m_pHand->setPosition(0, kHandY * getDeskHeight());
        m_pToolLayer->addChild(m_pHand, kHandZ);
        // The mask, the stains and the tip circle are given as fractions of the hand, so it has to
        // be the part before they are placed.
        setPart(m_pHand);
        m_pTargetMask = addPartPicture(patientPicture("character_%d_shoubei_mask.png"), kMaskZ, kMaskAt);
        // Both stains start invisible; useNeedleSteps receives them below, and either may be null
        // if its picture is missing.
        if ((m_pStain1 = addPartPicture("zys_sb_1.png", kStain1Z, kStainsAt))) m_pStain1->setOpacity(0);
        if ((m_pStain2 = addPartPicture("zys_sb_2.png", kStain2Z, kStainsAt))) m_pStain2->setOpacity(0);
        createTipCircle(partPoint(kTipCircleAt));
        useNeedleSteps(kSteps, m_pStain1, m_pStain2);
    } else {
        // Without the hand the scene still opens with its tools, but the mask, stains, tip circle
        // and needle steps are not set up.
        engine::log("WK_ShouBieZhaDiaoZhenScene: missing picture %s",
                    patientPicture("character_%d_shoubei.png").c_str());
    }
    createToolSets();
    return true;
}

void WK_ShouBieZhaDiaoZhenScene::createToolSets()
{
    // The tools must exist before the swab can be made current.
    for (const WK_TrayToolSpec& spec : kTools) createTrayTool(spec);
    makeToolCurrent(kSwabTag);
}

engine::Scene* WK_ShouBieZhaDiaoZhenScene::createNextScene() { return WK_ShuYeScene::scene(); }

// ---- beckoning and drags ----

void WK_ShouBieZhaDiaoZhenScene::tipToMoveToolAction(engine::Node* tool)
{
    if (!tool || isHeld(tool)) return;
    // Once the plaster is on the hand it is no longer the tool layer's child, and that layer must
    // not reorder it.
    if (tool->getTag() == kPlasterTag && tool->getParent() == m_pToolLayer)
        m_pToolLayer->reorderChild(tool, kPlasterBelowHandZ);
    WK_TreatmentToolTray::tipToMoveToolAction(tool);
}

void WK_ShouBieZhaDiaoZhenScene::didStartMovingSprite(JXTouchableSprite* tool)
{
    WK_TreatmentToolTray::didStartMovingSprite(tool);
    // Beckoning or the needle's docking may have put the plaster below the hand; without this lift
    // it would be dragged along behind it.
    if (tool->getTag() == kPlasterTag && tool->getParent() == m_pToolLayer)
        m_pToolLayer->reorderChild(tool, kPlasterDraggedZ);
}

// Clamps the needle alone. With a desk 150 high and a needle picture 500 high, y stays within 150
// to 475, so the picture's lower edge is at -25 or lower and its end is not seen. The upper limits
// are applied last and win if a range is empty.
void WK_ShouBieZhaDiaoZhenScene::checkToolMoveIsOutScope(engine::Node* tool)
{
    if (!tool || tool->getTag() != kNeedleTag) return;
    const engine::Size size = tool->getContentSize();
    Vec2 p = tool->getPosition();
    if (p.x < 0) p.x = 0;
    if (p.x > W - size.width) p.x = W - size.width;
    if (p.y < getDeskHeight()) p.y = getDeskHeight();
    if (p.y > kNeedleTopLimit * size.height) p.y = kNeedleTopLimit * size.height;
    tool->setPosition(p);
}

// ---- the needle ----

void WK_ShouBieZhaDiaoZhenScene::needleWillDock(JXTouchableSprite*)
{
    // A plaster already moved off the tool layer is left where it is.
    if (engine::Node* plaster = getToolByTag(kPlasterTag); plaster && plaster->getParent() == m_pToolLayer)
        m_pToolLayer->reorderChild(plaster, kPlasterBelowHandZ);
}

void WK_ShouBieZhaDiaoZhenScene::actionToolZhaZhen(engine::Node* needle) { pushNeedleIn(needle); }

// Carries the end of the push on to the callback, which hands over to the plaster.
void WK_ShouBieZhaDiaoZhenScene::needlePushedIn(engine::Node* needle) { actionToolZhaZhenCallBack(needle); }

void WK_ShouBieZhaDiaoZhenScene::actionToolZhaZhenCallBack(engine::Node*)
{
    // The current tool is set before the beckoning starts. The call below goes through this
    // class's override, which first puts the plaster under the hand and returns at once if the
    // plaster is null.
    m_nCurrentTool = kPlasterTag;
    tipToMoveToolAction(m_pToolLayer->getChildByTag(kPlasterTag));
}
