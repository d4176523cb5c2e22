// The drip needle on the back of the hand.
#include "game/clinic/WK_ShouBieZhaDiaoZhenScene.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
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
constexpr Vec2 kNeedleDock{0.499f, 0.304167f};
constexpr Vec2 kNeedlePushedIn{0.43f, 0.379167f};
constexpr Vec2 kPlasterDock{0.48f, 0.335f};
// The hand's lower edge, in desk heights above the frame's bottom.
constexpr float kHandY = 1.2f;

// Seconds, degrees.
constexpr float kDockSlide = 0.5f, kPushIn = 1.0f, kPlasterTurnTime = 0.3f, kPlasterTurn = 15;
constexpr WK_DabEffect kStainFade{160, 2};
// The needle's tip may not rise so high that the picture's lower edge leaves the frame's bottom.
constexpr float kNeedleTopLimit = 0.95f;

const WK_TrayToolSpec kTools[] = {
    {.tag = WK_ShouBieZhaDiaoZhenScene::kSwabTag, .picture = "tool_niezi.png", .anchor = {1, 1}, .z = 3,
     .home = {0.33f, 0, 1.2f}, .touchesOn = false},
    {.tag = WK_ShouBieZhaDiaoZhenScene::kPlasterTag, .picture = "tool_chuangketie.png", .anchor = {0.5f, 0.5f},
     .z = 4, .home = {0.65f, 0.5f, 0.7f}, .touchesOn = true},
    {.tag = WK_ShouBieZhaDiaoZhenScene::kNeedleTag, .picture = "tool_diaozhen.png", .anchor = {0, 1}, .z = 5,
     .home = {0.4f, 0, 1.2f}, .touchesOn = true},
};

Vec2 onPart(const engine::Node* part, Vec2 fractions)
{
    const engine::Size size = part->getContentSize();
    return {fractions.x * size.width, fractions.y * size.height};
}

engine::Sprite* addToHand(engine::Sprite* hand, const std::string& picture, int z, Vec2 at)
{
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (!sprite) {
        engine::log("WK_ShouBieZhaDiaoZhenScene: missing picture %s", picture.c_str());
        return nullptr;
    }
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(onPart(hand, at));
    hand->addChild(sprite, z);
    return sprite;
}

} // namespace

engine::Scene* WK_ShouBieZhaDiaoZhenScene::scene() { return buildScene<WK_ShouBieZhaDiaoZhenScene>("bg_shoubu.png"); }

WK_ShouBieZhaDiaoZhenScene* WK_ShouBieZhaDiaoZhenScene::create()
{
    return initOrDelete(new WK_ShouBieZhaDiaoZhenScene());
}

bool WK_ShouBieZhaDiaoZhenScene::init()
{
    if (!initTreatmentScene({.deskZ = kDeskZ})) return false;
    m_pHand = engine::Sprite::create(patientPicture("character_%d_shoubei.png"));
    if (m_pHand) {
        m_pHand->setAnchorPoint(Vec2(0, 0));
        m_pHand->setPosition(0, kHandY * getDeskHeight());
        m_pToolLayer->addChild(m_pHand, kHandZ);
        setPart(m_pHand);
        m_pTargetMask = addToHand(m_pHand, patientPicture("character_%d_shoubei_mask.png"), kMaskZ, kMaskAt);
        if ((m_pStain1 = addToHand(m_pHand, "zys_sb_1.png", kStain1Z, kStainsAt))) m_pStain1->setOpacity(0);
        if ((m_pStain2 = addToHand(m_pHand, "zys_sb_2.png", kStain2Z, kStainsAt))) m_pStain2->setOpacity(0);
        createTipCircle(onPart(m_pHand, kTipCircleAt));
    } else {
        engine::log("WK_ShouBieZhaDiaoZhenScene: missing picture %s",
                    patientPicture("character_%d_shoubei.png").c_str());
    }
    createToolSets();
    return true;
}

void WK_ShouBieZhaDiaoZhenScene::createToolSets()
{
    for (const WK_TrayToolSpec& spec : kTools) createTrayTool(spec);
    makeToolCurrent(kSwabTag);
}

engine::Scene* WK_ShouBieZhaDiaoZhenScene::createNextScene() { return WK_ShuYeScene::scene(); }

// ---- beckoning and drags ----

void WK_ShouBieZhaDiaoZhenScene::tipToMoveToolAction(engine::Node* tool)
{
    if (!tool) return;
    // A plaster made current while the player already holds it beckons once it is put down.
    if (auto* touchable = dynamic_cast<JXTouchableSprite*>(tool); touchable && touchable->isMoving() &&
                                                                  touchable->isTouchEnabled())
        return;
    if (tool->getTag() == kPlasterTag && tool->getParent() == m_pToolLayer)
        m_pToolLayer->reorderChild(tool, kPlasterBelowHandZ);
    WK_TreatmentToolTray::tipToMoveToolAction(tool);
}

void WK_ShouBieZhaDiaoZhenScene::didStartMovingSprite(JXTouchableSprite* tool)
{
    WK_TreatmentToolTray::didStartMovingSprite(tool);
    if (tool->getTag() == kPlasterTag && tool->getParent() == m_pToolLayer)
        m_pToolLayer->reorderChild(tool, kPlasterDraggedZ);
}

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

void WK_ShouBieZhaDiaoZhenScene::moveCurrentTool(JXTouchableSprite* tool, const Vec2& p)
{
    const bool inside = m_pTargetMask && getTargetMaskBox().containsPoint(p);
    switch (tool->getTag()) {
    case kSwabTag:
        applyDabPattern(inside, {m_pStain1, m_pStain2}, kStainFade);
        break;
    case kNeedleTag:
        if (inside) dockNeedle(tool, p);
        break;
    case kPlasterTag:
        if (inside) dockPlaster(tool, p);
        break;
    default:
        break;
    }
}

void WK_ShouBieZhaDiaoZhenScene::didEndMovingSprite(JXTouchableSprite* tool)
{
    if (m_bFreshDrag) {
        setTipCircleOpacity(0);
        actionToolReturnHome(tool);
    } else if (tool->getTag() == kSwabTag) {
        finishSwab(tool, {m_pStain1, m_pStain2});
    }
}

void WK_ShouBieZhaDiaoZhenScene::toolDidLeaveScene(engine::Node* tool)
{
    if (tool->getTag() == kSwabTag) makeToolCurrent(kNeedleTag);
}

// ---- the needle ----

void WK_ShouBieZhaDiaoZhenScene::dockNeedle(JXTouchableSprite* needle, const Vec2&)
{
    m_bFreshDrag = false;
    setTipCircleOpacity(0);
    if (engine::Node* plaster = getToolByTag(kPlasterTag); plaster && plaster->getParent() == m_pToolLayer)
        m_pToolLayer->reorderChild(plaster, kPlasterBelowHandZ);
    dockTool(needle, m_pHand, kNeedleOnHandZ);
    needle->runAction(engine::Sequence::create(
        engine::MoveTo::create(kDockSlide, onPart(m_pHand, kNeedleDock)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_ShouBieZhaDiaoZhenScene::actionToolZhaZhen)), nullptr));
}

void WK_ShouBieZhaDiaoZhenScene::actionToolZhaZhen(engine::Node* needle)
{
    if (!needle || !m_pHand) return;
    needle->runAction(engine::Sequence::create(
        engine::MoveTo::create(kPushIn, onPart(m_pHand, kNeedlePushedIn)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_ShouBieZhaDiaoZhenScene::actionToolZhaZhenCallBack)),
        nullptr));
}

void WK_ShouBieZhaDiaoZhenScene::actionToolZhaZhenCallBack(engine::Node*)
{
    m_nCurrentTool = kPlasterTag;
    tipToMoveToolAction(m_pToolLayer->getChildByTag(kPlasterTag));
}

// ---- the plaster ----

void WK_ShouBieZhaDiaoZhenScene::dockPlaster(JXTouchableSprite* plaster, const Vec2&)
{
    m_bFreshDrag = false;
    setTipCircleOpacity(0);
    dockTool(plaster, m_pHand, kPlasterOnHandZ);
    plaster->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kDockSlide, onPart(m_pHand, kPlasterDock)),
                              engine::RotateTo::create(kPlasterTurnTime, kPlasterTurn), nullptr),
        engine::CallFuncN::create(this, callfuncN_selector(WK_ShouBieZhaDiaoZhenScene::plasterDocked)), nullptr));
}

void WK_ShouBieZhaDiaoZhenScene::plasterDocked(engine::Node* plaster) { actionToolAllEndCallBack(plaster); }
