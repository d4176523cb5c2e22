// The treatment tool tray: beckoning, drags, dab and dock patterns, return home and leaving.
#include "game/clinic/ToolTray.h"

#include "engine/actions/Call.h"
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
#include "engine/ui/ImageMenuItem.h"
#include "game/scenekit/GestureHint.h"
#include "game/scenekit/SceneLayout.h"

#include <algorithm>

namespace clinic {

namespace {

// An empty touchable sprite, standing in for a tool whose picture is missing.
class StandInTool final : public kit::DraggableSprite {
public:
    StandInTool() = default;
    bool init() override
    {
        if (!kit::DraggableSprite::init()) return false;
        initSprite();
        return true;
    }
};

// The tools' beckoning pulse carries this action tag, so that a new one replaces it.
constexpr int kToolPulseTag = 0x7075;

// One round takes twice `half`: with 0.4 the node grows for 0.4 s and shrinks for 0.4 s. The first
// leg starts from whatever scale the node has at that moment, so a pulse can begin at any time
// without a jump.
engine::Action* pulseForever(float half, float high, float low)
{
    return engine::make<engine::RepeatForever>(
        engine::make<engine::Sequence>(engine::make<engine::ScaleTo>(half, high), engine::make<engine::ScaleTo>(half, low)));
}

} // namespace

// ---- tools ----

engine::Node* ToolTray::createTrayTool(const TrayToolSpec& spec, engine::Node* parent)
{
    // The tool layer itself may be null, so `parent` is tested again further down before anything
    // is attached.
    if (!parent) parent = m_toolLayer;
    engine::Sprite* sprite = nullptr;
    kit::DraggableSprite* touchable = nullptr;
    if (spec.plainSprite) {
        sprite = engine::make<engine::Sprite>(spec.picture);
    } else {
        touchable = engine::make<clinic::kit::DraggableSprite>(spec.picture);
        sprite = touchable;
    }
    bool standIn = false;
    if (!sprite && parent) {
        engine::log("treatment tray: missing picture %s", spec.picture ? spec.picture : "(none)");
        if (spec.plainSprite) return nullptr;
        // Unseen and out of reach of fingers (an invisible sprite takes no touch); it plays its step.
        touchable = engine::make<StandInTool>();
        touchable->setVisible(false);
        sprite = touchable;
        standIn = true;
    }
    if (!sprite || !parent) {
        engine::log("treatment tray: no layer for %s", spec.picture ? spec.picture : "(none)");
        return nullptr;
    }
    const float w = sprite->getContentSize().width;
    // With xW 0.5, xw 1 and a picture 100 wide, x is half the frame width plus 100. The width is
    // the unscaled one, so `spec.scale` does not shift the home.
    engine::Vec2 home(spec.home.xW * kFrameWidth + spec.home.xw * w, spec.home.yd * getDeskHeight());
    // The part of the picture below the anchor must fit between the home and y = 0. Height 200,
    // pulse 1.1 and anchor.y 0.5 give tallest 220 and 110 below the anchor; a home at y = 80 is 30
    // short and is raised to 110.
    if (spec.wholeAboveBottom) {
        // At the top of its beckoning pulse too.
        const float tallest = std::max(spec.scale, spec.pulseHigh) * sprite->getContentSize().height;
        const float below = tallest * spec.anchor.y - home.y;
        if (below > 0) home.y += below;
    }
    sprite->setAnchorPoint(spec.anchor);
    // Only the sprite is shifted when it starts offstage. The recorded home stays the unshifted
    // one, so a later return brings the tool to its place on the desk.
    sprite->setPosition(spec.offstage ? home + engine::Vec2(kFrameWidth, 0) : home);
    sprite->setRotation(spec.rotation);
    sprite->setScale(spec.scale);
    sprite->setTag(spec.tag);
    if (spec.name) sprite->setName(spec.name);
    if (touchable) {
        // The delegate is the m_ownDrags relay and not the scene itself: the relay loads and
        // stores the tool's own fresh-drag flag around each call. Setting the scene directly would
        // make all tools share one flag.
        touchable->setDelegate(&m_ownDrags);
        touchable->setTouchEnabled(spec.touchesOn);
    }
    parent->addChild(sprite, spec.z);
    // The home is recorded after any raise above the bottom edge, so the return lands on the
    // corrected spot.
    m_tools.push_back({spec.tag, engine::RefPtr<engine::Node>(sprite), home, spec.pulseHigh, spec.pulseLow});
    m_tools.back().standIn = standIn;
    return sprite;
}

bool ToolTray::isStandIn(const engine::Node* tool) const
{
    const TrayTool* entry = tool ? findTool(tool) : nullptr;
    return entry && entry->standIn;
}

// The answer must be in part space, since playStep converts it from there and hands it to
// moveCurrentTool. Both the mask and the circle are children of the part, so their own coordinates
// already fit; with neither, the result is (0, 0).
engine::Vec2 ToolTray::standInTarget(const engine::Node*) const
{
    if (m_targetMask) {
        const engine::Rect box = getTargetMaskBox();
        return {box.getMidX(), box.getMidY()};
    }
    return m_tipCircle ? m_tipCircle->getPosition() : engine::Vec2();
}

// ---- tools that play their own step ----

void ToolTray::playDueSteps(float)
{
    // The list is swapped out before the loop because a step may make another tool current, which
    // can add to m_dueSteps. Such a tool then waits for its own scheduled call, and the loop's
    // iterators stay valid.
    std::vector<engine::RefPtr<kit::DraggableSprite>> due;
    due.swap(m_dueSteps);
    for (const engine::RefPtr<kit::DraggableSprite>& tool : due)
        // Still this tray's current tool, not docked, gone or taken by a finger meanwhile.
        if (tool->getParent() && findTool(tool.get()) && tool->getTag() == m_currentTool && !isHeld(tool.get()))
            playStep(tool.get());
}

// Imitates one complete drag: the tool is put on the target, then gets the start call, one move
// and the end call. The scene's usual hooks therefore see the same order as with a finger.
void ToolTray::playStep(kit::DraggableSprite* tool)
{
    engine::RefPtr<kit::DraggableSprite> keep(tool);
    const engine::Vec2 target = standInTarget(tool);
    // The target is in part space while the tool still lies in its own parent, so the point goes
    // through world space.
    if (m_part) tool->setPosition(tool->getParent()->convertToNodeSpace(m_part->convertToWorldSpace(target)));
    // Touches must be on here, because the test below takes touches that are off as the sign that
    // the tool docked during the move.
    tool->setTouchEnabled(true);
    m_ownDrags.didStartMovingSprite(tool);
    // moveCurrentTool is called directly with the exact target, so no clamping by
    // checkToolMoveIsOutScope can pull the tool away from it. The wrapper is still needed: it
    // saves a cleared fresh-drag flag for the end call that follows.
    withOwnFreshDrag(tool, [&] { moveCurrentTool(tool, target); });
    // A tool that docked (its touches off) gets no end call, as under a finger.
    if (tool->getParent() && tool->isTouchEnabled()) m_ownDrags.didEndMovingSprite(tool);
    tool->setTouchEnabled(false);
}

// Searches by the tag the tool was built with. A tag changed later by dockTool is not copied into
// the entry, so a docked needle is still found under its old tag. If two entries share a tag, the
// first one built wins.
const ToolTray::TrayTool* ToolTray::findTool(int tag) const
{
    for (const TrayTool& tool : m_tools)
        if (tool.tag == tag) return &tool;
    return nullptr;
}

// Matching by node is independent of tags, so it also finds a tool that was given a new tag when
// it docked.
const ToolTray::TrayTool* ToolTray::findTool(const engine::Node* node) const
{
    for (const TrayTool& tool : m_tools)
        if (tool.node.get() == node) return &tool;
    return nullptr;
}

engine::Node* ToolTray::getToolByTag(int tag) const
{
    const TrayTool* tool = findTool(tag);
    return tool ? tool->node.get() : nullptr;
}

engine::Vec2 ToolTray::getToolHome(int tag) const
{
    const TrayTool* tool = findTool(tag);
    return tool ? tool->home : engine::Vec2();
}

void ToolTray::removeTool(engine::Node* tool)
{
    if (!tool) return;
    // Keep it alive past its removal from the tree while the registry lets go of it.
    engine::RefPtr<engine::Node> keep(tool);
    tool->removeFromParentAndCleanup(true);
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                   [tool](const TrayTool& entry) { return entry.node.get() == tool; }),
                    m_tools.end());
}

// ---- beckoning ----

void ToolTray::makeToolCurrent(int tag)
{
    // The current tag has to be set first, because tipToMoveToolAction ignores a tool whose tag
    // differs from it. With an unknown tag the value still changes, but nothing beckons.
    m_currentTool = tag;
    tipToMoveToolAction(getToolByTag(tag));
}

void ToolTray::tipToMoveToolAction(engine::Node* tool)
{
    if (!tool || tool->getTag() != m_currentTool) return;
    // Made current while a finger holds it: it beckons (or plays) once it is put down and back home.
    if (isHeld(tool)) return;
    // This comes before touches are switched on, so a tool that plays itself is neither offered to
    // the finger nor pulsed.
    if (playsItself(tool)) {
        auto* touchable = dynamic_cast<kit::DraggableSprite*>(tool);
        if (!touchable) return;
        // On the next frame: the step that made it current finishes first.
        for (const engine::RefPtr<kit::DraggableSprite>& due : m_dueSteps)
            if (due.get() == touchable) return;
        // The list holds a reference, so the tool stays alive until the scheduled call even if the
        // tray removes it first; playDueSteps then skips it.
        m_dueSteps.emplace_back(touchable);
        scheduleOnce("due_steps", [this](float dt) { playDueSteps(dt); }, 0);
        return;
    }
    if (auto* touchable = dynamic_cast<kit::DraggableSprite*>(tool)) touchable->setTouchEnabled(true);
    runToolPulse(tool);
    // A new current tool is progress; the same tool back home after a drop elsewhere is not.
    kit::GestureHint* hint = getGestureHint();
    if (hint && hint->getFrom() != tool) {
        // The hint points at the tip circle if there is one, else at the target mask.
        engine::Node* target = m_tipCircle ? static_cast<engine::Node*>(m_tipCircle) : m_targetMask;
        hintDrag(tool, target);
    }
}

void ToolTray::runToolPulse(engine::Node* tool)
{
    if (!tool) return;
    // A node the tray does not know still pulses, between 1.1 and 1.0.
    const TrayTool* entry = findTool(tool);
    const float high = entry ? entry->pulseHigh : 1.1f;
    const float low = entry ? entry->pulseLow : 1.0f;
    // Without this stop, two pulses would run at once and both set the scale. Stopping by tag
    // leaves a move or fade on the same tool running.
    tool->stopActionByTag(kToolPulseTag);
    engine::Action* pulse = pulseForever(kPulseHalf, high, low);
    pulse->setTag(kToolPulseTag);
    tool->runAction(pulse);
}

// ---- tip circle ----

engine::Sprite* ToolTray::createTipCircle(const engine::Vec2& at)
{
    if (!m_part) return nullptr;
    if (!m_targetMask) {
        // The target's picture is missing: an empty target where the circle points keeps the
        // step possible.
        m_targetMask = engine::make<engine::Sprite>();
        // The size gives the empty sprite a bounding box to hit. Centred on (100, 100), a 64 by 48
        // target covers x from 68 to 132 and y from 76 to 124.
        m_targetMask->setContentSize(kStandInTargetSize);
        m_targetMask->setPosition(at);
        m_part->addChild(m_targetMask);
    }
    m_targetMask->setName("target");
    m_tipCircle = engine::make<engine::Sprite>("tip_yuanquan.png");
    if (!m_tipCircle) {
        engine::log("treatment tray: missing picture tip_yuanquan.png");
        return nullptr;
    }
    m_tipCircle->setPosition(at);
    // Starts at the low end of its pulse, so the first leg grows from 0.8 to 1.0. The pulse keeps
    // running while the circle is hidden; showing it later only changes the opacity.
    m_tipCircle->setScale(kCircleScale);
    m_tipCircle->setOpacity(0);
    m_tipCircle->runAction(pulseForever(kCirclePulseHalf, 1.0f, kCircleScale));
    m_part->addChild(m_tipCircle, kTipCircleZ);
    return m_tipCircle;
}

void ToolTray::setTipCircleOpacity(uint8_t opacity)
{
    if (m_tipCircle) m_tipCircle->setOpacity(opacity);
}

void ToolTray::removeTipCircle()
{
    if (!m_tipCircle) return;
    m_tipCircle->stopAllActions();
    m_tipCircle->removeFromParentAndCleanup(true);
    // The pointer does not own the circle, so it must be cleared once the part lets go of it.
    // Later opacity calls then do nothing.
    m_tipCircle = nullptr;
}

// ---- drags ----

template <class Call>
void ToolTray::withOwnFreshDrag(kit::DraggableSprite* tool, Call call)
{
    // The call may remove the tool from the tray (and from the tree).
    engine::RefPtr<kit::DraggableSprite> keep(tool);
    // Loads the tool's own flag, so the call reads and writes m_freshDrag as if this were the only
    // tool. If tool A has docked while tool B is still being dragged, A's cleared flag does not
    // stop B from going home.
    if (const TrayTool* entry = findTool(tool)) m_freshDrag = entry->freshDrag;
    call();
    // The entry is looked up again after the call, because the call may have removed the tool or
    // changed the vector, and a pointer taken earlier could dangle. If the tool is gone, nothing
    // is stored.
    for (TrayTool& entry : m_tools)
        if (entry.node.get() == tool) entry.freshDrag = m_freshDrag;
}

void ToolTray::OwnDrags::didStartMovingSprite(kit::DraggableSprite* tool)
{
    m_tray.withOwnFreshDrag(tool, [&] { m_tray.didStartMovingSprite(tool); });
}

void ToolTray::OwnDrags::didMoveSprite(kit::DraggableSprite* tool)
{
    m_tray.withOwnFreshDrag(tool, [&] { m_tray.didMoveSprite(tool); });
}

void ToolTray::OwnDrags::didEndMovingSprite(kit::DraggableSprite* tool)
{
    m_tray.withOwnFreshDrag(tool, [&] { m_tray.didEndMovingSprite(tool); });
}

void ToolTray::didStartMovingSprite(kit::DraggableSprite* tool)
{
    // This also drops the callback at the end of a return under way, so a tool caught on its way
    // home does not start to beckon in the player's hand.
    tool->stopAllActions();
    m_freshDrag = true;
    if (tool->getTag() == m_currentTool) setTipCircleOpacity(255);
}

void ToolTray::didMoveSprite(kit::DraggableSprite* tool)
{
    // The clamp runs before the position is read, so moveCurrentTool gets the corrected point.
    checkToolMoveIsOutScope(tool);
    // Other tools can be dragged too, but they never reach a step; their flag stays fresh and the
    // drop sends them home.
    if (tool->getTag() != m_currentTool) return;
    moveCurrentTool(tool, toolPositionInPart(tool));
}

void ToolTray::didEndMovingSprite(kit::DraggableSprite* tool)
{
    if (m_hasNeedleSteps)
        endNeedleStepDrag(tool);
    else if (m_freshDrag)
        actionToolReturnHome(tool);
}

void ToolTray::checkToolMoveIsOutScope(engine::Node*) {}

engine::Vec2 ToolTray::toolPositionInPart(const engine::Node* tool) const
{
    // Callers cannot tell this (0, 0) from a real position at the part's corner.
    if (!m_part || !tool || !tool->getParent()) return {};
    return m_part->convertToNodeSpace(tool->getParent()->convertToWorldSpace(tool->getPosition()));
}

engine::Vec2 ToolTray::partPoint(engine::Vec2 fractions) const
{
    if (!m_part) return {};
    const engine::Size size = m_part->getContentSize();
    // For a part of 400 by 200, (0.5, 0.25) gives (200, 50).
    return {fractions.x * size.width, fractions.y * size.height};
}

engine::Sprite* ToolTray::addPartPicture(const std::string& picture, int z, engine::Vec2 at)
{
    engine::Sprite* sprite = m_part ? engine::make<engine::Sprite>(picture) : nullptr;
    if (!sprite) {
        engine::log("treatment tray: missing picture %s", picture.c_str());
        return nullptr;
    }
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(partPoint(at));
    m_part->addChild(sprite, z);
    return sprite;
}

engine::Rect ToolTray::getTargetMaskBox() const
{
    // boundingBox is expressed in the space of the mask's parent, so the mask has to be a direct
    // child of the part for the hit test to compare like with like.
    return m_targetMask ? m_targetMask->boundingBox() : engine::Rect();
}

engine::Rect ToolTray::innerRect(const engine::Rect& box, float fx, float fy, float fw, float fh)
{
    // A box at (100, 50) of size 200 by 100 with fractions 0.25, 0.5, 0.5, 0.5 gives a rectangle
    // at (150, 100) of size 100 by 50.
    return {box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height, fw * box.size.width,
            fh * box.size.height};
}

// ---- dab and dock ----

void ToolTray::applyDabPattern(bool inside, std::initializer_list<engine::Node*> pictures,
                                           const DabEffect& effect)
{
    // Called for each move of the swab, inside or outside the target. A 2 s fade that ran for 0.5
    // s before the swab slipped off is held there, and has 1.5 s left when the swab comes back.
    if (!inside) {
        setTipCircleOpacity(m_freshDrag ? 255 : 0);
        for (engine::Node* picture : pictures)
            if (picture) picture->pauseSchedulerAndActions();
        return;
    }
    // From the first touch on, the drag counts as used: its end finishes the swab instead of
    // sending it home.
    m_freshDrag = false;
    setTipCircleOpacity(0);
    if (m_effectStarted) {
        for (engine::Node* picture : pictures)
            if (picture) picture->resumeSchedulerAndActions();
        return;
    }
    // Set so that later moves inside take the resume branch; otherwise each move would add another
    // FadeTo to the pictures.
    m_effectStarted = true;
    for (engine::Node* picture : pictures)
        if (picture) picture->runAction(engine::make<engine::FadeTo>(effect.duration, effect.opacity));
}

void ToolTray::finishSwab(kit::DraggableSprite* tool, std::initializer_list<engine::Node*> pictures)
{
    hintClear();
    setTipCircleOpacity(0);
    // Reset for the next tool that dabs, which would otherwise only resume old fades and never
    // start its own.
    m_effectStarted = false;
    // The swab may be lifted outside the target, where the fades are paused. Without this they
    // would stay half done.
    for (engine::Node* picture : pictures)
        if (picture) picture->resumeSchedulerAndActions();
    tool->setTouchEnabled(false);
    actionToolMoveOutScene(nullptr, tool);
}

void ToolTray::dockTool(kit::DraggableSprite* tool, engine::Node* newParent, int z, int tag)
{
    if (!tool || !newParent) return;
    hintClear();
    // Switching touches off is what marks the tool as docked: isHeld turns false, and playStep
    // leaves out its end call.
    tool->setTouchEnabled(false);
    engine::RefPtr<kit::DraggableSprite> keep(tool);
    // The world position has to be taken while the tool still has its old parent; after the
    // removal that space is no longer reachable from the tool.
    const engine::Vec2 world =
        tool->getParent() ? tool->getParent()->convertToWorldSpace(tool->getPosition()) : tool->getPosition();
    // Removal with clean-up also stops the tool's actions, so a caller must start its slide after
    // dockTool returns.
    tool->removeFromParentAndCleanup(true);
    newParent->addChild(tool, z);
    if (tag != -1) tool->setTag(tag);
    tool->setPosition(newParent->convertToNodeSpace(world));
}

// ---- return and leaving ----

void ToolTray::actionToolReturnHome(engine::Node* tool)
{
    if (!tool) return;
    // The home is looked up by the tool's present tag, so this suits tools that still carry the
    // tag they were built with. The callback holds a reference to the scene, which keeps it alive
    // until the move has ended.
    tool->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kReturnTime, getToolHome(tool->getTag())),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = tool] { self->toolReturnedHome(node); })));
}

// The drag stopped the pulse, so the current tool has to be started again here; a tool that is no
// longer current simply lies still.
void ToolTray::toolReturnedHome(engine::Node* tool) { tipToMoveToolAction(tool); }

void ToolTray::actionToolMoveOutScene(engine::Node*, engine::Node* tool)
{
    if (!tool) return;
    if (auto* touchable = dynamic_cast<kit::DraggableSprite*>(tool)) touchable->setTouchEnabled(false);
    // The target is x = −w at the height where the tool was let go. A tool 100 wide with a centred
    // anchor and scale 1 ends with its right edge at −50, beyond the left edge of its parent.
    tool->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kLeaveTime, engine::Vec2{-tool->getContentSize().width, tool->getPositionY()}),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = tool] { self->toolLeftScene(node); })));
}

void ToolTray::toolLeftScene(engine::Node* tool) { actionToolMoveOutSceneCallBack(nullptr, tool); }

void ToolTray::actionToolMoveOutSceneCallBack(engine::Node*, engine::Node* tool)
{
    if (!tool) return;
    engine::RefPtr<engine::Node> keep(tool);
    // The hook runs first, while the tool is still in the tree and known to the tray, so the scene
    // can read its tag to choose the next tool.
    toolDidLeaveScene(tool);
    removeTool(tool);
}

void ToolTray::actionToolAllEndCallBack(engine::Node*)
{
    if (m_nextItem) m_nextItem->setVisible(true);
    hintTap(m_nextItem);
}

// ---- the needle steps ----

void ToolTray::useNeedleSteps(const NeedleSteps& steps, engine::Node* stain1, engine::Node* stain2)
{
    // This flag switches the default drag handling to the needle treatment, so the call belongs
    // before the first drag. The stains are kept as plain pointers and are not owned.
    m_hasNeedleSteps = true;
    m_needleSteps = steps;
    m_needleStains[0] = stain1;
    m_needleStains[1] = stain2;
}

bool ToolTray::isHeld(const engine::Node* tool)
{
    // Both conditions matter: a tool whose touches were switched off in mid-drag, as docking does,
    // no longer counts as held even if it still reports moving.
    auto* touchable = dynamic_cast<const kit::DraggableSprite*>(tool);
    return touchable && touchable->isMoving() && touchable->isTouchEnabled();
}

void ToolTray::moveCurrentTool(kit::DraggableSprite* tool, const engine::Vec2& p)
{
    moveNeedleStepTool(tool, p);
}

void ToolTray::toolDidLeaveScene(engine::Node* tool)
{
    // Of the three needle-step tools, only the swab leaves by the left edge in the normal course;
    // the needle and the plaster stay on the part. Other tools therefore change nothing here.
    if (!m_hasNeedleSteps || tool->getTag() != m_needleSteps.swabTag) return;
    setTipCircleOpacity(0);
    makeToolCurrent(m_needleSteps.needleTag);
}

bool ToolTray::moveNeedleStepTool(kit::DraggableSprite* tool, const engine::Vec2& p)
{
    if (!m_hasNeedleSteps) return false;
    const NeedleSteps& steps = m_needleSteps;
    const int tag = tool->getTag();
    // The result tells whether the tool belongs to the treatment, not whether it hit the target: a
    // needle dragged outside the mask still gives true.
    if (tag != steps.swabTag && tag != steps.needleTag && tag != steps.plasterTag) return false;
    // What counts is the point `p`, the tool's anchor position, and not whether its picture
    // overlaps the mask.
    const bool inside = m_targetMask && getTargetMaskBox().containsPoint(p);
    // The swab is passed on outside the target as well, because leaving it must pause the fades.
    // The needle and the plaster act only on a hit.
    if (tag == steps.swabTag)
        applyDabPattern(inside, {m_needleStains[0], m_needleStains[1]}, steps.stainFade);
    else if (inside && tag == steps.needleTag)
        dockNeedle(tool);
    else if (inside)
        dockPlaster(tool);
    return true;
}

void ToolTray::endNeedleStepDrag(kit::DraggableSprite* tool)
{
    setTipCircleOpacity(0);
    // A tool still fresh missed the target and goes back. A tool that is neither fresh nor the
    // swab needs nothing more.
    if (m_freshDrag)
        actionToolReturnHome(tool);
    else if (m_hasNeedleSteps && tool->getTag() == m_needleSteps.swabTag)
        finishSwab(tool, {m_needleStains[0], m_needleStains[1]});
}

void ToolTray::dockNeedle(kit::DraggableSprite* needle)
{
    m_freshDrag = false;
    setTipCircleOpacity(0);
    // The hook sees the needle before the move: still under its old parent, with its old tag and
    // its touches as they were.
    needleWillDock(needle);
    dockTool(needle, m_part, m_needleSteps.needleZ, m_needleSteps.needleTagOnPart);
    // The needle is now a child of the part, so partPoint gives coordinates in its own parent's
    // space. The slide takes 0.5 s and the push 1.0 s, so needlePushedIn comes about 1.5 s after
    // docking.
    needle->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kStepDockSlide, partPoint(m_needleSteps.needleDock)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = needle] { self->pushNeedleIn(node); })));
}

void ToolTray::pushNeedleIn(engine::Node* needle)
{
    // These checks cover a call from outside the docking chain, since the steps' data is
    // meaningless before useNeedleSteps.
    if (!needle || !m_part || !m_hasNeedleSteps) return;
    needle->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kStepPushIn, partPoint(m_needleSteps.needlePushedIn)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = needle] { self->needlePushedIn(node); })));
}

void ToolTray::dockPlaster(kit::DraggableSprite* plaster)
{
    m_freshDrag = false;
    setTipCircleOpacity(0);
    if (m_needleSteps.removeTipCircleWithPlaster) removeTipCircle();
    // No tag is passed, so the plaster keeps its own.
    dockTool(plaster, m_part, m_needleSteps.plasterZ);
    // Slide and turn start together. The turn to 15 degrees is over after 0.3 s, but the Spawn
    // lasts as long as its longest part, so plasterDocked runs after 0.5 s.
    plaster->runAction(engine::make<engine::Sequence>(
        engine::make<engine::Spawn>(engine::make<engine::MoveTo>(kStepDockSlide, partPoint(m_needleSteps.plasterDock)),
                              engine::make<engine::RotateTo>(kStepPlasterTurnTime, kStepPlasterTurn)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = plaster] { self->plasterDocked(node); })));
}

// The plaster is the last of the needle steps, so its arrival ends the treatment and brings up the
// next button.
void ToolTray::plasterDocked(engine::Node* plaster) { actionToolAllEndCallBack(plaster); }

} // namespace clinic
