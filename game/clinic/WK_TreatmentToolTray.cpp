// The treatment tool tray: beckoning, drags, dab and dock patterns, return home and leaving.
#include "game/clinic/WK_TreatmentToolTray.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemImage.h"
#include "game/scenekit/SHGestureHint.h"
#include "game/scenekit/SHUtilities.h"

#include <algorithm>

namespace {

// An empty touchable sprite, standing in for a tool whose picture is missing.
class StandInTool final : public JXTouchableSprite {
public:
    StandInTool() = default;
};

// The tools' beckoning pulse carries this action tag, so that a new one replaces it.
constexpr int kToolPulseTag = 0x7075;

// One full beat lasts twice half. ScaleTo sets absolute scales, so high and low replace the scale
// the node had and are not multiplied with it.
engine::Action* pulseForever(float half, float high, float low)
{
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(half, high), engine::ScaleTo::create(half, low)));
}

} // namespace

// ---- tools ----

engine::Node* WK_TreatmentToolTray::createTrayTool(const WK_TrayToolSpec& spec, engine::Node* parent)
{
    // Without a parent of its own the tool goes into the tool layer. That may be null too, which
    // is why parent is tested again below.
    if (!parent) parent = m_pToolLayer;
    engine::Sprite* sprite = nullptr;
    JXTouchableSprite* touchable = nullptr;
    if (spec.plainSprite) {
        sprite = engine::Sprite::create(spec.picture);
    } else {
        touchable = JXTouchableSprite::spriteWithFileName(spec.picture);
        sprite = touchable;
    }
    bool standIn = false;
    if (!sprite && parent) {
        engine::log("treatment tray: missing picture %s", spec.picture ? spec.picture : "(none)");
        if (spec.plainSprite) return nullptr;
        // Unseen and out of reach of fingers (an invisible sprite takes no touch); it plays its step.
        touchable = new StandInTool();
        // Built by hand here, since there is no picture for the factory to load. After
        // autorelease, the parent and the registry entry made below hold it.
        touchable->init();
        touchable->initSprite();
        touchable->autorelease();
        touchable->setVisible(false);
        sprite = touchable;
        standIn = true;
    }
    if (!sprite || !parent) {
        engine::log("treatment tray: no layer for %s", spec.picture ? spec.picture : "(none)");
        return nullptr;
    }
    const float w = sprite->getContentSize().width;
    // The home x is a share of the frame's width plus a share of the tool's own unscaled width,
    // the y a share of the desk height. With xW 0.5, xw −0.5, a frame 320 wide and a tool 80 wide,
    // x is 160 − 40 = 120.
    engine::Vec2 home(spec.home.xW * kFrameWidth + spec.home.xw * w, spec.home.yd * getDeskHeight());
    if (spec.wholeAboveBottom) {
        // At the top of its beckoning pulse too.
        const float tallest = std::max(spec.scale, spec.pulseHigh) * sprite->getContentSize().height;
        // This is how far the tool would reach below y = 0. With height 100, scale 0.8, pulse high
        // 1.1, anchor y 0.5 and home y 40, the tallest is 110, the part below is 55 − 40 = 15, and
        // home moves up to 55.
        const float below = tallest * spec.anchor.y - home.y;
        if (below > 0) home.y += below;
    }
    sprite->setAnchorPoint(spec.anchor);
    // An offstage tool starts one frame width to the right, while the registry keeps the on-stage
    // home. Returning home therefore brings it into view.
    sprite->setPosition(spec.offstage ? home + engine::Vec2(kFrameWidth, 0) : home);
    sprite->setRotation(spec.rotation);
    sprite->setScale(spec.scale);
    sprite->setTag(spec.tag);
    if (touchable) {
        // Drag reports go to m_obOwnDrags and not straight to the tray, so that the tool's own
        // fresh-drag flag is in place around the call.
        touchable->setDelegate(&m_obOwnDrags);
        touchable->setTouchEnabled(spec.touchesOn);
    }
    parent->addChild(sprite, spec.z);
    // The entry holds a counted reference, so the tool outlives a change of parent and stays
    // registered until removeTool. The tag is a copy: when dockTool retags the node, a lookup by
    // tag still needs the tag stored here.
    m_obTools.push_back({spec.tag, engine::RefPtr<engine::Node>(sprite), home, spec.pulseHigh, spec.pulseLow});
    m_obTools.back().standIn = standIn;
    return sprite;
}

bool WK_TreatmentToolTray::isStandIn(const engine::Node* tool) const
{
    const TrayTool* entry = tool ? findTool(tool) : nullptr;
    return entry && entry->standIn;
}

engine::Vec2 WK_TreatmentToolTray::standInTarget(const engine::Node*) const
{
    // The result is in the part's coordinates, which is what moveCurrentTool expects. The middle
    // of the target box is preferred because it lies inside the box; the circle's position is the
    // fallback.
    if (m_pTargetMask) {
        const engine::Rect box = getTargetMaskBox();
        return {box.getMidX(), box.getMidY()};
    }
    return m_pTipCircle ? m_pTipCircle->getPosition() : engine::Vec2();
}

// ---- tools that play their own step ----

void WK_TreatmentToolTray::playDueSteps(float)
{
    std::vector<engine::RefPtr<JXTouchableSprite>> due;
    // The queue is emptied before the steps are played. A step that makes the next tool current
    // can then queue it for a later frame without changing the list being walked.
    due.swap(m_obDueSteps);
    for (const engine::RefPtr<JXTouchableSprite>& tool : due)
        // Still this tray's current tool, not docked, gone or taken by a finger meanwhile.
        if (tool->getParent() && findTool(tool.get()) && tool->getTag() == m_nCurrentTool && !isHeld(tool.get()))
            playStep(tool.get());
}

// Plays a whole drag in one call: put the tool on the target, start, move, end. It uses the same
// handlers as a finger, so flags, fades and docking take the usual course.
void WK_TreatmentToolTray::playStep(JXTouchableSprite* tool)
{
    engine::RefPtr<JXTouchableSprite> keep(tool);
    const engine::Vec2 target = standInTarget(tool);
    // The target is in the part's coordinates but the tool's position is in its parent's, so the
    // point is converted through world coordinates.
    if (m_pPart) tool->setPosition(tool->getParent()->convertToNodeSpace(m_pPart->convertToWorldSpace(target)));
    // Touches must be on during the step, because the check below reads touches turned off as a
    // sign that the tool has docked.
    tool->setTouchEnabled(true);
    m_obOwnDrags.didStartMovingSprite(tool);
    // The target point is handed over directly, without going through didMoveSprite, which would
    // work it out again from the tool's position.
    withOwnFreshDrag(tool, [&] { moveCurrentTool(tool, target); });
    // A tool that docked (its touches off) gets no end call, as under a finger.
    if (tool->getParent() && tool->isTouchEnabled()) m_obOwnDrags.didEndMovingSprite(tool);
    // Off again at the end, so that no finger can drag a tool that plays its own step.
    tool->setTouchEnabled(false);
}

// With duplicate tags the first entry wins. The pointer leads into m_obTools and holds until a
// tool is added or removed, so it must not be kept across calls that may do so.
const WK_TreatmentToolTray::TrayTool* WK_TreatmentToolTray::findTool(int tag) const
{
    for (const TrayTool& tool : m_obTools)
        if (tool.tag == tag) return &tool;
    return nullptr;
}

// Searching by identity still finds a tool after dockTool has given its node another tag.
const WK_TreatmentToolTray::TrayTool* WK_TreatmentToolTray::findTool(const engine::Node* node) const
{
    for (const TrayTool& tool : m_obTools)
        if (tool.node.get() == node) return &tool;
    return nullptr;
}

engine::Node* WK_TreatmentToolTray::getToolByTag(int tag) const
{
    const TrayTool* tool = findTool(tag);
    return tool ? tool->node.get() : nullptr;
}

engine::Vec2 WK_TreatmentToolTray::getToolHome(int tag) const
{
    const TrayTool* tool = findTool(tag);
    return tool ? tool->home : engine::Vec2();
}

void WK_TreatmentToolTray::removeTool(engine::Node* tool)
{
    if (!tool) return;
    // Keep it alive past its removal from the tree while the registry lets go of it.
    engine::RefPtr<engine::Node> keep(tool);
    tool->removeFromParentAndCleanup(true);
    m_obTools.erase(std::remove_if(m_obTools.begin(), m_obTools.end(),
                                   [tool](const TrayTool& entry) { return entry.node.get() == tool; }),
                    m_obTools.end());
}

// ---- beckoning ----

void WK_TreatmentToolTray::makeToolCurrent(int tag)
{
    // The tag must be set first, because tipToMoveToolAction ignores a tool whose tag is not the
    // current one.
    m_nCurrentTool = tag;
    tipToMoveToolAction(getToolByTag(tag));
}

void WK_TreatmentToolTray::tipToMoveToolAction(engine::Node* tool)
{
    if (!tool || tool->getTag() != m_nCurrentTool) return;
    // Made current while a finger holds it: it beckons (or plays) once it is put down and back home.
    if (isHeld(tool)) return;
    if (playsItself(tool)) {
        auto* touchable = dynamic_cast<JXTouchableSprite*>(tool);
        if (!touchable) return;
        // On the next frame: the step that made it current finishes first.
        for (const engine::RefPtr<JXTouchableSprite>& due : m_obDueSteps)
            if (due.get() == touchable) return;
        // The queue holds a reference, so the tool survives until the next frame even if it is
        // removed from the tray meanwhile. playDueSteps then skips it.
        m_obDueSteps.emplace_back(touchable);
        scheduleOnce(schedule_selector(WK_TreatmentToolTray::playDueSteps), 0);
        return;
    }
    if (auto* touchable = dynamic_cast<JXTouchableSprite*>(tool)) touchable->setTouchEnabled(true);
    runToolPulse(tool);
    // A new current tool is progress; the same tool back home after a drop elsewhere is not.
    SHGestureHint* hint = getGestureHint();
    // The hint's start node tells the two cases apart. If it already starts at this tool, the hint
    // is left as it is.
    if (hint && hint->getFrom() != tool) {
        engine::Node* target = m_pTipCircle ? static_cast<engine::Node*>(m_pTipCircle) : m_pTargetMask;
        hintDrag(tool, target);
    }
}

void WK_TreatmentToolTray::runToolPulse(engine::Node* tool)
{
    if (!tool) return;
    const TrayTool* entry = findTool(tool);
    // A node that is not in the registry has no pulse of its own and beats between 1.0 and 1.1.
    const float high = entry ? entry->pulseHigh : 1.1f;
    const float low = entry ? entry->pulseLow : 1.0f;
    tool->stopActionByTag(kToolPulseTag);
    engine::Action* pulse = pulseForever(kPulseHalf, high, low);
    pulse->setTag(kToolPulseTag);
    tool->runAction(pulse);
}

// ---- tip circle ----

engine::Sprite* WK_TreatmentToolTray::createTipCircle(const engine::Vec2& at)
{
    if (!m_pPart) return nullptr;
    // The target is dealt with before the circle's picture is loaded, so a missing circle still
    // leaves something to hit.
    if (!m_pTargetMask) {
        // The target's picture is missing: an empty target where the circle points keeps the
        // step possible.
        m_pTargetMask = engine::Sprite::create();
        m_pTargetMask->setContentSize(kStandInTargetSize);
        m_pTargetMask->setPosition(at);
        m_pPart->addChild(m_pTargetMask);
    }
    m_pTipCircle = engine::Sprite::create("tip_yuanquan.png");
    if (!m_pTipCircle) {
        engine::log("treatment tray: missing picture tip_yuanquan.png");
        return nullptr;
    }
    m_pTipCircle->setPosition(at);
    m_pTipCircle->setScale(kCircleScale);
    // The circle starts out unseen but already pulsing. From here on it is shown and hidden
    // through its opacity alone, which leaves the pulse running.
    m_pTipCircle->setOpacity(0);
    m_pTipCircle->runAction(pulseForever(kCirclePulseHalf, 1.0f, kCircleScale));
    m_pPart->addChild(m_pTipCircle, kTipCircleZ);
    return m_pTipCircle;
}

void WK_TreatmentToolTray::setTipCircleOpacity(uint8_t opacity)
{
    if (m_pTipCircle) m_pTipCircle->setOpacity(opacity);
}

void WK_TreatmentToolTray::removeTipCircle()
{
    if (!m_pTipCircle) return;
    m_pTipCircle->stopAllActions();
    m_pTipCircle->removeFromParentAndCleanup(true);
    // Clearing the pointer turns later setTipCircleOpacity calls into no-ops, so the drag handlers
    // need not know that the circle is gone.
    m_pTipCircle = nullptr;
}

// ---- drags ----

template <class Call>
void WK_TreatmentToolTray::withOwnFreshDrag(JXTouchableSprite* tool, Call call)
{
    // The call may remove the tool from the tray (and from the tree).
    engine::RefPtr<JXTouchableSprite> keep(tool);
    // m_bFreshDrag is a working copy of the flag kept for each tool. If one finger holds a swab
    // that has reached the target (false) and another picks up a second tool (true), the swab's
    // next report still sees false.
    if (const TrayTool* entry = findTool(tool)) m_bFreshDrag = entry->freshDrag;
    call();
    // The entry is searched for again and the pointer from above is not reused, because the call
    // may have added or removed tools and so moved the entries. If the tool is gone, nothing is
    // stored.
    for (TrayTool& entry : m_obTools)
        if (entry.node.get() == tool) entry.freshDrag = m_bFreshDrag;
}

void WK_TreatmentToolTray::OwnDrags::didStartMovingSprite(JXTouchableSprite* tool)
{
    m_tray.withOwnFreshDrag(tool, [&] { m_tray.didStartMovingSprite(tool); });
}

void WK_TreatmentToolTray::OwnDrags::didMoveSprite(JXTouchableSprite* tool)
{
    m_tray.withOwnFreshDrag(tool, [&] { m_tray.didMoveSprite(tool); });
}

void WK_TreatmentToolTray::OwnDrags::didEndMovingSprite(JXTouchableSprite* tool)
{
    m_tray.withOwnFreshDrag(tool, [&] { m_tray.didEndMovingSprite(tool); });
}

void WK_TreatmentToolTray::didStartMovingSprite(JXTouchableSprite* tool)
{
    // This stops the beckoning pulse and also a running return home with its callback. A tool
    // caught on its way back would otherwise be pulled out from under the finger.
    tool->stopAllActions();
    // Fresh means that this drag has not reached the target yet. The dab and dock code clears the
    // flag, and the end of the drag reads it.
    m_bFreshDrag = true;
    if (tool->getTag() == m_nCurrentTool) setTipCircleOpacity(255);
}

void WK_TreatmentToolTray::didMoveSprite(JXTouchableSprite* tool)
{
    checkToolMoveIsOutScope(tool);
    // Another tool can still be dragged about, but it has no effect on the part. Its flag stays
    // fresh, so it goes home when released.
    if (tool->getTag() != m_nCurrentTool) return;
    moveCurrentTool(tool, toolPositionInPart(tool));
}

void WK_TreatmentToolTray::didEndMovingSprite(JXTouchableSprite* tool)
{
    // With needle steps on, endNeedleStepDrag also takes care of the swab that has reached the
    // target. Without them, a tool whose flag was cleared simply stays where it was released.
    if (m_bNeedleSteps)
        endNeedleStepDrag(tool);
    else if (m_bFreshDrag)
        actionToolReturnHome(tool);
}

// Does nothing here. didMoveSprite calls it before testing for the current tool, so it runs for
// moves of other tools too.
void WK_TreatmentToolTray::checkToolMoveIsOutScope(engine::Node*) {}

engine::Vec2 WK_TreatmentToolTray::toolPositionInPart(const engine::Node* tool) const
{
    if (!m_pPart || !tool || !tool->getParent()) return {};
    // The tool and the part have different parents, so the position goes through world coordinates
    // to become comparable with the target box.
    return m_pPart->convertToNodeSpace(tool->getParent()->convertToWorldSpace(tool->getPosition()));
}

engine::Vec2 WK_TreatmentToolTray::partPoint(engine::Vec2 fractions) const
{
    if (!m_pPart) return {};
    const engine::Size size = m_pPart->getContentSize();
    // Fractions (0.5, 0.25) of a part 200 × 120 give (100, 30).
    return {fractions.x * size.width, fractions.y * size.height};
}

engine::Sprite* WK_TreatmentToolTray::addPartPicture(const std::string& picture, int z, engine::Vec2 at)
{
    engine::Sprite* sprite = m_pPart ? engine::Sprite::create(picture) : nullptr;
    if (!sprite) {
        engine::log("treatment tray: missing picture %s", picture.c_str());
        return nullptr;
    }
    // With this anchor, the fractions passed in place the picture's lower-left corner, not its
    // centre.
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(partPoint(at));
    m_pPart->addChild(sprite, z);
    return sprite;
}

engine::Rect WK_TreatmentToolTray::getTargetMaskBox() const
{
    return m_pTargetMask ? m_pTargetMask->boundingBox() : engine::Rect();
}

engine::Rect WK_TreatmentToolTray::innerRect(const engine::Rect& box, float fx, float fy, float fw, float fh)
{
    // Offsets and size are shares of the box. From a box at (10, 20) sized 100 × 50, the fractions
    // 0.1, 0.2, 0.5, 0.4 give a rectangle at (20, 30) sized 50 × 20.
    return {box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height, fw * box.size.width,
            fh * box.size.height};
}

// ---- dab and dock ----

void WK_TreatmentToolTray::applyDabPattern(bool inside, std::initializer_list<engine::Node*> pictures,
                                           const WK_DabEffect& effect)
{
    if (!inside) {
        // Off the target the circle shows just while the target has not been reached in this drag.
        // The fades are paused and not stopped, so the time already spent dabbing counts.
        setTipCircleOpacity(m_bFreshDrag ? 255 : 0);
        for (engine::Node* picture : pictures)
            if (picture) picture->pauseSchedulerAndActions();
        return;
    }
    m_bFreshDrag = false;
    setTipCircleOpacity(0);
    // The fade is started once and then continued. With a 2 s fade, 0.8 s on the target, a slip
    // off and a return leave 1.2 s to go. Starting it anew at this point would stretch the fade
    // with each slip.
    if (m_bEffectStarted) {
        for (engine::Node* picture : pictures)
            if (picture) picture->resumeSchedulerAndActions();
        return;
    }
    m_bEffectStarted = true;
    for (engine::Node* picture : pictures)
        if (picture) picture->runAction(engine::FadeTo::create(effect.duration, effect.opacity));
}

// Ends the swab's work once it is released after reaching the target. Fades that were paused
// outside the target are resumed and run to their end without it. The started flag is reset so
// that a later dab can start a fade of its own.
void WK_TreatmentToolTray::finishSwab(JXTouchableSprite* tool, std::initializer_list<engine::Node*> pictures)
{
    hintClear();
    setTipCircleOpacity(0);
    m_bEffectStarted = false;
    for (engine::Node* picture : pictures)
        if (picture) picture->resumeSchedulerAndActions();
    tool->setTouchEnabled(false);
    // Leaving ends in toolDidLeaveScene, which is where the needle steps make the needle current.
    actionToolMoveOutScene(nullptr, tool);
}

void WK_TreatmentToolTray::dockTool(JXTouchableSprite* tool, engine::Node* newParent, int z, int tag)
{
    if (!tool || !newParent) return;
    hintClear();
    // Besides stopping further drags, this tells playStep that the tool has docked and needs no
    // end call.
    tool->setTouchEnabled(false);
    engine::RefPtr<JXTouchableSprite> keep(tool);
    // The world position must be taken while the tool still has its old parent, since its
    // coordinates mean nothing without it.
    const engine::Vec2 world =
        tool->getParent() ? tool->getParent()->convertToWorldSpace(tool->getPosition()) : tool->getPosition();
    // The cleanup also stops the tool's actions. Callers must therefore start the docking slide
    // after this method, not before.
    tool->removeFromParentAndCleanup(true);
    newParent->addChild(tool, z);
    if (tag != -1) tool->setTag(tag);
    // The same world point in the new parent's coordinates keeps the tool from jumping on the
    // screen when it changes parents.
    tool->setPosition(newParent->convertToNodeSpace(world));
}

// ---- return and leaving ----

void WK_TreatmentToolTray::actionToolReturnHome(engine::Node* tool)
{
    if (!tool) return;
    // The home is looked up by the node's present tag. Once there, the callback lets the tool
    // beckon again if it is still the current one.
    tool->runAction(engine::Sequence::create(
        engine::MoveTo::create(kReturnTime, getToolHome(tool->getTag())),
        engine::CallFuncN::create(this, callfuncN_selector(WK_TreatmentToolTray::toolReturnedHome))));
}

void WK_TreatmentToolTray::toolReturnedHome(engine::Node* tool) { tipToMoveToolAction(tool); }

// Sends the tool off to the left at its present height. Its target x is minus its own width, so a
// tool 80 wide goes to −80. Touches are turned off first, so a finger cannot catch it on the way.
void WK_TreatmentToolTray::actionToolMoveOutScene(engine::Node*, engine::Node* tool)
{
    if (!tool) return;
    if (auto* touchable = dynamic_cast<JXTouchableSprite*>(tool)) touchable->setTouchEnabled(false);
    tool->runAction(engine::Sequence::create(
        engine::MoveTo::create(kLeaveTime, {-tool->getContentSize().width, tool->getPositionY()}),
        engine::CallFuncN::create(this, callfuncN_selector(WK_TreatmentToolTray::toolLeftScene))));
}

// The action passes on one node, the tool. This step puts it into the second parameter, where the
// two-node callback expects it.
void WK_TreatmentToolTray::toolLeftScene(engine::Node* tool) { actionToolMoveOutSceneCallBack(nullptr, tool); }

void WK_TreatmentToolTray::actionToolMoveOutSceneCallBack(engine::Node*, engine::Node* tool)
{
    if (!tool) return;
    engine::RefPtr<engine::Node> keep(tool);
    // The hook runs before the removal, while the tool is still registered and in the tree. It may
    // make the next tool current. The extra reference keeps the node valid throughout.
    toolDidLeaveScene(tool);
    removeTool(tool);
}

void WK_TreatmentToolTray::actionToolAllEndCallBack(engine::Node*)
{
    if (m_pNextItem) m_pNextItem->setVisible(true);
    hintTap(m_pNextItem);
}

// ---- the needle steps ----

void WK_TreatmentToolTray::useNeedleSteps(const WK_NeedleSteps& steps, engine::Node* stain1, engine::Node* stain2)
{
    // This flag switches on the swab, needle and plaster handling. Until it is set,
    // moveNeedleStepTool and toolDidLeaveScene do nothing. The stains may be null, since the dab
    // code skips empty entries.
    m_bNeedleSteps = true;
    m_obNeedleSteps = steps;
    m_pNeedleStains[0] = stain1;
    m_pNeedleStains[1] = stain2;
}

bool WK_TreatmentToolTray::isHeld(const engine::Node* tool)
{
    auto* touchable = dynamic_cast<const JXTouchableSprite*>(tool);
    // Both conditions are needed: a tool that docks under the finger has its touches turned off,
    // so it no longer counts as held even if it is still marked as moving.
    return touchable && touchable->isMoving() && touchable->isTouchEnabled();
}

void WK_TreatmentToolTray::moveCurrentTool(JXTouchableSprite* tool, const engine::Vec2& p)
{
    moveNeedleStepTool(tool, p);
}

void WK_TreatmentToolTray::toolDidLeaveScene(engine::Node* tool)
{
    // Just the swab's departure moves the steps on, by making the needle current. The tag is read
    // here, which works because the tool is removed after this call.
    if (!m_bNeedleSteps || tool->getTag() != m_obNeedleSteps.swabTag) return;
    setTipCircleOpacity(0);
    makeToolCurrent(m_obNeedleSteps.needleTag);
}

// Takes a point in the part's coordinates. The result says whether the tool belongs to the needle
// steps, not whether it hit: a needle outside the target returns true as well. Without a target
// mask no point counts as inside.
bool WK_TreatmentToolTray::moveNeedleStepTool(JXTouchableSprite* tool, const engine::Vec2& p)
{
    if (!m_bNeedleSteps) return false;
    const WK_NeedleSteps& steps = m_obNeedleSteps;
    const int tag = tool->getTag();
    if (tag != steps.swabTag && tag != steps.needleTag && tag != steps.plasterTag) return false;
    const bool inside = m_pTargetMask && getTargetMaskBox().containsPoint(p);
    // The swab is handled outside the target too, because its fades must pause there. The needle
    // and the plaster act on a hit alone.
    if (tag == steps.swabTag)
        applyDabPattern(inside, {m_pNeedleStains[0], m_pNeedleStains[1]}, steps.stainFade);
    else if (inside && tag == steps.needleTag)
        dockNeedle(tool);
    else if (inside)
        dockPlaster(tool);
    return true;
}

void WK_TreatmentToolTray::endNeedleStepDrag(JXTouchableSprite* tool)
{
    setTipCircleOpacity(0);
    // A drag that missed the target sends the tool home. Docking clears the flag, so a docked
    // needle or plaster falls through both branches and stays on the part.
    if (m_bFreshDrag)
        actionToolReturnHome(tool);
    else if (m_bNeedleSteps && tool->getTag() == m_obNeedleSteps.swabTag)
        finishSwab(tool, {m_pNeedleStains[0], m_pNeedleStains[1]});
}

void WK_TreatmentToolTray::dockNeedle(JXTouchableSprite* needle)
{
    m_bFreshDrag = false;
    setTipCircleOpacity(0);
    // The hook comes before dockTool, so it still sees the needle with its old parent, position
    // and tag.
    needleWillDock(needle);
    dockTool(needle, m_pPart, m_obNeedleSteps.needleZ, m_obNeedleSteps.needleTagOnPart);
    // The needle goes in with two moves. It slides to the dock point first, and the callback then
    // starts the push, so the second move begins where the first one ended.
    needle->runAction(engine::Sequence::create(
        engine::MoveTo::create(kStepDockSlide, partPoint(m_obNeedleSteps.needleDock)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_TreatmentToolTray::pushNeedleIn))));
}

void WK_TreatmentToolTray::pushNeedleIn(engine::Node* needle)
{
    // The push starts from a callback after the slide, so what it relies on is tested again here.
    if (!needle || !m_pPart || !m_bNeedleSteps) return;
    needle->runAction(engine::Sequence::create(
        engine::MoveTo::create(kStepPushIn, partPoint(m_obNeedleSteps.needlePushedIn)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_TreatmentToolTray::needlePushedIn))));
}

void WK_TreatmentToolTray::dockPlaster(JXTouchableSprite* plaster)
{
    m_bFreshDrag = false;
    setTipCircleOpacity(0);
    // When the steps ask for it, the circle is removed for good. Otherwise it stays in place,
    // hidden by the opacity just set.
    if (m_obNeedleSteps.removeTipCircleWithPlaster) removeTipCircle();
    dockTool(plaster, m_pPart, m_obNeedleSteps.plasterZ);
    // Slide and turn run side by side. The callback waits for the longer of the two, so the
    // plaster is at rest before the next button appears.
    plaster->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kStepDockSlide, partPoint(m_obNeedleSteps.plasterDock)),
                              engine::RotateTo::create(kStepPlasterTurnTime, kStepPlasterTurn)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_TreatmentToolTray::plasterDocked))));
}

// The docked plaster completes the needle steps, so this goes straight on to showing the next
// button.
void WK_TreatmentToolTray::plasterDocked(engine::Node* plaster) { actionToolAllEndCallBack(plaster); }
