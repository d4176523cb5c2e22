// The arm blood draw.
//
// Sections: layout and timing tables; build; beckoning and drags; the needle; the tube and the
// blood. The swab, the needle's docking and the plaster are the tray's needle steps.
#include "game/clinic/ArmBloodDrawScene.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

#include <string>

namespace clinic {

using engine::Vec2;

namespace {

// ---- layout: fractions of the node that carries them ----

// On the arm (A × B).
constexpr Vec2 kMaskAt{0.27734375f, 0.59277344f};
constexpr Vec2 kStainsAt{0.321615f, 0.54883f};
constexpr Vec2 kTipCircleAt{0.4609375f, 0.634766f};
constexpr Vec2 kNeedleDock{0.47396f, 0.6152344f};
// On the needle (n × m): the tip arrow glides from the first point to the second, over the port
// where the tube docks.
constexpr Vec2 kArrowFrom{0.8f, 0.1f};
constexpr Vec2 kArrowTo{0.75f, 0.155f};
constexpr Vec2 kTubeDock{0.71f, 0.155f};
constexpr float kArrowRotation = -35;
// In the tube (u × v): where each drop forms, and how far it falls (less its own height).
constexpr Vec2 kDropFrom{0.22f, 0.815385f};
// The drop hangs from its top edge, so its own height is taken off the fall to make its lower edge
// stop at this depth. In a tube 260 high, a drop 20 high starts with its top at 212 and moves down
// 64 - 20 = 44, which leaves its lower edge at 148, 64 below the start.
constexpr float kDropFall = 0.246154f;
// The blood picture (U × T): the round bottom shows at first, then ten steps of the rest.
constexpr float kBloodBase = 0.123f;
// For a picture 1000 high the base is 123 and each of the ten steps adds 38.46, so the blood ends
// at 507.6, about half the picture.
constexpr float kBloodRise = 0.3846f;

// ---- timing (seconds) and effects ----
constexpr float kDockSlide = ToolTray::kStepDockSlide, kArrowGlide = 0.5f;
constexpr float kFillFrameTime = 0.2f, kDropTime = 0.4f, kPullOut = 0.5f;

// The needle keeps its tag when it moves onto the arm; moveTube and standInTarget find it there by
// that tag. On an arm 768 by 1024 it docks at (364, 630) and is pushed in to (316, 704).
constexpr NeedleSteps kSteps{
    .swabTag = ArmBloodDrawScene::kSwabTag,
    .needleTag = ArmBloodDrawScene::kNeedleTag,
    .plasterTag = ArmBloodDrawScene::kPlasterTag,
    .needleDock = kNeedleDock,
    .needlePushedIn = {0.41146f, 0.6875f},
    .plasterDock = {0.47396f, 0.62f},
    .needleZ = ArmBloodDrawScene::kNeedleOnArmZ,
    .plasterZ = ArmBloodDrawScene::kPlasterOnArmZ,
    .needleTagOnPart = ArmBloodDrawScene::kNeedleTag,
    .stainFade = {160, 2},
    .removeTipCircleWithPlaster = true,
};

// The order of use does not come from this table: each step makes the next tool current by its
// tag.
const TrayToolSpec kTools[] = {
    {.tag = ArmBloodDrawScene::kSwabTag, .name = "swab", .picture = "tool_niezi.png", .anchor = {1, 1},
     .z = ArmBloodDrawScene::kToolZ, .home = {0.35f, 0, 1.2f}, .touchesOn = false},
    {.tag = ArmBloodDrawScene::kNeedleTag, .name = "needle", .picture = "tool_zhentou.png", .anchor = {0, 1},
     .z = ArmBloodDrawScene::kToolZ, .home = {0.6f, -1, 1.2f}, .touchesOn = true},
    {.tag = ArmBloodDrawScene::kTubeTag, .name = "tube", .picture = "tool_bloodping.png", .anchor = {0, 1},
     .z = ArmBloodDrawScene::kToolZ, .home = {0.55f, 0, 1}, .touchesOn = true},
    {.tag = ArmBloodDrawScene::kPlasterTag, .name = "plaster", .picture = "tool_chuangketie.png", .anchor = {0.5f, 0.5f},
     .z = ArmBloodDrawScene::kToolZ, .home = {0.75f, 0.5f, 0.7f}, .touchesOn = true},
};

// Turns fractions into the node's own coordinates, which are what a child of that node needs as
// its position. On a node 768 by 1024, {0.47396, 0.6152344} gives (364, 630). A null node gives
// the origin.
Vec2 onNode(const engine::Node* node, Vec2 fractions)
{
    if (!node) return {};
    const engine::Size size = node->getContentSize();
    return {fractions.x * size.width, fractions.y * size.height};
}

// The lowest `height` units of the blood picture, as a rectangle of its texture (top-left origin).
engine::Rect bloodRect(const engine::Size& picture, float height)
{
    // The texture counts y downwards, so the lowest part starts at the picture's height less the
    // wanted height: 161.46 units of a picture 1000 high start at y 838.54.
    return {0, picture.height - height, picture.width, height};
}

} // namespace

// ---- build ----

const kit::SceneKind ArmBloodDrawScene::kScene = kit::registerScene("arm_blood", &ArmBloodDrawScene::scene);

engine::Scene* ArmBloodDrawScene::scene() { return buildScene<ArmBloodDrawScene>("bg_gebo_1.png"); }

bool ArmBloodDrawScene::init()
{
    // The base must be set up first, because the code below adds to the patient layer.
    if (!initTreatmentScene({.deskZ = kDeskZ})) return false;
    m_tipArrow = m_bloodDrop = m_bloodFill = nullptr;

    m_arm = engine::make<engine::Sprite>(patientPicture("character_%d_gb.png"));
    if (m_arm) {
        // Hangs from the top left corner of the frame.
        m_arm->setAnchorPoint(Vec2(0, 1));
        m_arm->setPosition(0, kFrameHeight);
        m_patientLayer->addChild(m_arm, kArmZ);
        // The arm becomes the part before the mask, stains and tip circle are made, since those
        // calls place things on the current part.
        setPart(m_arm);
        m_targetMask = addPartPicture(patientPicture("character_%d_gb_mask.png"), kMaskZ, kMaskAt);
        // The stains start fully transparent and are handed to the needle steps, which fade them
        // in as the swab works. Either may be null if its picture is missing.
        if ((m_stain1 = addPartPicture("zys_gb_1.png", kStain1Z, kStainsAt))) m_stain1->setOpacity(0);
        if ((m_stain2 = addPartPicture("zys_gb_2.png", kStain2Z, kStainsAt))) m_stain2->setOpacity(0);
        createTipCircle(partPoint(kTipCircleAt));
        useNeedleSteps(kSteps, m_stain1, m_stain2);
    } else {
        engine::log("arm_blood: missing picture %s", patientPicture("character_%d_gb.png").c_str());
    }
    // A missing arm does not fail init: the tools are still created, and the methods that use the
    // arm check it for null.
    createToolSets();
    return true;
}

void ArmBloodDrawScene::createToolSets()
{
    for (const TrayToolSpec& spec : kTools) createTrayTool(spec);
    makeToolCurrent(kSwabTag);
}

// ---- beckoning and drags ----

void ArmBloodDrawScene::didStartMovingSprite(kit::DraggableSprite* tool)
{
    // Stops whatever the tool was doing, such as a beckoning or homeward move, so that it does not
    // pull against the finger.
    tool->stopAllActions();
    m_freshDrag = true;
    const bool current = tool->getTag() == m_currentTool;
    // A tool picked up out of turn gets no hint. The tube's hint is the arrow on the needle, which
    // glides unseen from the end of the push and is only made opaque here.
    if (tool->getTag() == kTubeTag) {
        if (current && m_tipArrow) m_tipArrow->setOpacity(255);
    } else if (current) {
        setTipCircleOpacity(255);
    }
}

void ArmBloodDrawScene::moveCurrentTool(kit::DraggableSprite* tool, const Vec2& p)
{
    if (tool->getTag() == kTubeTag)
        moveTube(tool, p);
    else
        moveNeedleStepTool(tool, p);
}

void ArmBloodDrawScene::didEndMovingSprite(kit::DraggableSprite* tool)
{
    // The arrow is hidden, not removed, so its glide goes on and the next pick-up can show it
    // again. This comes before the shared end of the drag, while the fresh-drag flag still
    // describes this drag.
    if (m_freshDrag && tool->getTag() == kTubeTag && m_tipArrow) m_tipArrow->setOpacity(0);
    endNeedleStepDrag(tool);
}

void ArmBloodDrawScene::toolDidLeaveScene(engine::Node* tool)
{
    if (tool->getTag() != kNeedleTag) {
        ToolTray::toolDidLeaveScene(tool);
        return;
    }
    setTipCircleOpacity(0);
    // The tube goes with the needle; the tray forgets it too.
    if (engine::Node* tube = getToolByTag(kTubeTag); tube && tube->getParent() == tool) {
        m_bloodDrop = m_bloodFill = nullptr;
        removeTool(tube);
    }
    // The plaster follows the needle directly, as the tube has already had its turn.
    makeToolCurrent(kPlasterTag);
}

// ---- the needle ----

bool ArmBloodDrawScene::playsItself(const engine::Node* tool) const
{
    if (isStandIn(tool)) return true;
    return tool && tool->getTag() == kTubeTag && isStandIn(getToolByTag(kNeedleTag));
}

Vec2 ArmBloodDrawScene::standInTarget(const engine::Node* tool) const
{
    // The tube aims at the middle of the needle's box on the arm, a point that passes the
    // containsPoint test in moveTube. Until the needle is on the arm, the tray's own target is
    // used.
    engine::Node* needle = m_arm ? m_arm->getChildByTag(kNeedleTag) : nullptr;
    if (!tool || tool->getTag() != kTubeTag || !needle) return ToolTray::standInTarget(tool);
    const engine::Rect box = needle->boundingBox();
    return {box.getMidX(), box.getMidY()};
}

void ArmBloodDrawScene::actionToolNeedleIn(engine::Node* needle) { pushNeedleIn(needle); }

void ArmBloodDrawScene::needlePushedIn(engine::Node* needle) { actionToolNeedleInCallBack(needle); }

void ArmBloodDrawScene::actionToolNeedleInCallBack(engine::Node* needle)
{
    // Only the needle the tray still holds may start the tube's turn; a null node, another tool or
    // a needle already forgotten is ignored.
    if (!needle || needle->getTag() != kNeedleTag || needle != getToolByTag(kNeedleTag)) return;
    // An arrow from an earlier call is taken away first, so that one arrow at most is on the
    // needle and m_tipArrow points to it.
    removeTipArrow();
    if ((m_tipArrow = engine::make<engine::Sprite>("tip_jiantou.png"))) {
        needle->addChild(m_tipArrow, kTipArrowZ);
        m_tipArrow->setRotation(kArrowRotation);
        m_tipArrow->setAnchorPoint(Vec2(0.5f, 1));
        m_tipArrow->setOpacity(0);
        tipArrowAction(m_tipArrow, needle);
    } else {
        engine::log("arm_blood: missing picture tip_jiantou.png");
    }
    m_currentTool = kTubeTag;
    // The tube is looked up in the tool layer, where it stays until moveTube docks it onto the
    // needle.
    tipToMoveToolAction(m_toolLayer->getChildByTag(kTubeTag));
}

void ArmBloodDrawScene::tipArrowAction(engine::Node* arrow, engine::Node* needle)
{
    if (!arrow || !needle) return;
    // Each round jumps back to the first point and glides again; the closing call leads through
    // arrowGlided back here. The loop has no end of its own and runs until removeTipArrow stops
    // it. The captured RefPtr keeps the scene alive as long as the action holds it.
    arrow->setPosition(onNode(needle, kArrowFrom));
    arrow->stopAllActions();
    arrow->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kArrowGlide, onNode(needle, kArrowTo)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = arrow] { self->arrowGlided(node); })));
}

void ArmBloodDrawScene::arrowGlided(engine::Node* arrow) { tipArrowAction(arrow, arrow->getParent()); }

void ArmBloodDrawScene::removeTipArrow()
{
    if (!m_tipArrow) return;
    m_tipArrow->stopAllActions();
    m_tipArrow->removeFromParentAndCleanup(true);
    m_tipArrow = nullptr;
}

// ---- the tube and the blood ----

void ArmBloodDrawScene::moveTube(kit::DraggableSprite* tube, const Vec2& p)
{
    // The tube's target is the needle on the arm, not the mask.
    engine::Node* needle = m_arm ? m_arm->getChildByTag(kNeedleTag) : nullptr;
    // The needle's box is in its parent's coordinates, so p must be a point on the arm. With no
    // needle on the arm, or a point outside the box, the tube just goes on being dragged.
    if (!needle || !needle->boundingBox().containsPoint(p)) return;
    removeTipArrow();
    // Docked through world space: it stays where it is on screen. Fresh drag is left as it is (no
    // end call follows).
    dockTool(tube, needle, kTubeOnNeedleZ, kTubeTag);
    // The tube is now a child of the needle, so the slide's target is a point in the needle's
    // coordinates, and the tube will follow the needle when that is pulled out.
    tube->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kDockSlide, onNode(needle, kTubeDock)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = tube] { self->actionToolDrawBloodCallBack(node); })));
}

void ArmBloodDrawScene::actionToolDrawBloodCallBack(engine::Node* tube)
{
    if (!tube) return;
    // The texture comes through a batch node, as the blood is drawn from it frame by frame.
    engine::SpriteBatch* batch = engine::make<engine::SpriteBatch>("tool_blood.png", 29);
    engine::Texture* blood = batch ? batch->getTexture() : nullptr;
    if (blood) {
        const engine::Size picture = blood->getContentSize();
        const float base = kBloodBase * picture.height;
        const float step = kBloodRise * picture.height / kFillFrames;
        // The sprite starts with the same rectangle as the first frame, base plus one step, so
        // nothing jumps when the animation begins. Ten frames of 0.2 s make the 2 s of filling.
        m_bloodFill = engine::make<engine::Sprite>(blood, bloodRect(picture, base + step));
        engine::Animation* rise = engine::make<engine::Animation>();
        rise->setDelayPerUnit(kFillFrameTime);
        for (int i = 1; i <= kFillFrames; ++i)
            rise->addFrame(engine::make<engine::SpriteFrame>(blood, bloodRect(picture, base + i * step)));
        if (m_bloodFill) {
            // Anchored at the tube's lower left corner, so each taller frame adds blood at the top
            // while the bottom stays put.
            m_bloodFill->setAnchorPoint(Vec2(0, 0));
            m_bloodFill->setPosition(0, 0);
            tube->addChild(m_bloodFill, kBloodZ);
            m_bloodFill->runAction(engine::make<engine::Sequence>(
                engine::make<engine::Animate>(rise),
                engine::make<engine::Call>(
                    [self = engine::RefPtr(this), node = m_bloodFill] { self->bloodFilled(node); })));
        }
    }
    // Reached when either the texture or the sprite could not be made. The tube itself waits 10 ×
    // 0.2 = 2 s, and is passed to bloodFilled in place of the blood sprite.
    if (!m_bloodFill) {
        // Without the blood picture the tube still takes its time before the needle comes out.
        engine::log("arm_blood: missing picture tool_blood.png");
        tube->runAction(engine::make<engine::Sequence>(
            engine::make<engine::Delay>(kFillFrames * kFillFrameTime),
            engine::make<engine::Call>([self = engine::RefPtr(this), node = tube] { self->bloodFilled(node); })));
    }

    removeBloodDrop();
    if ((m_bloodDrop = engine::make<engine::Sprite>("xuedi.png"))) {
        m_bloodDrop->setAnchorPoint(Vec2(0.5f, 1));
        tube->addChild(m_bloodDrop, kBloodZ);
        startDrop(m_bloodDrop);
    } else {
        engine::log("arm_blood: missing picture xuedi.png");
    }
}

void ArmBloodDrawScene::actionBloodDrop(engine::Node* drop)
{
    if (!drop) return;
    startDrop(drop);
}

void ArmBloodDrawScene::startDrop(engine::Node* drop)
{
    engine::Node* tube = drop->getParent();
    if (!tube) return;
    const engine::Size in = tube->getContentSize();
    // Every fall starts again from size zero at the top point and grows to full size on the way.
    // The call at the end starts the next fall through actionBloodDrop, until removeBloodDrop
    // stops the loop.
    drop->setScale(0);
    drop->setPosition(kDropFrom.x * in.width, kDropFrom.y * in.height);
    const float fall = drop->getContentSize().height - kDropFall * in.height;
    drop->runAction(engine::make<engine::Sequence>(
        engine::make<engine::Spawn>(engine::make<engine::MoveBy>(kDropTime, Vec2(0, fall)), engine::make<engine::ScaleTo>(kDropTime, 1)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = drop] { self->actionBloodDrop(node); })));
}

void ArmBloodDrawScene::bloodFilled(engine::Node* fillOrTube)
{
    // The blood sprite reports itself when it was drawn, and its parent is the tube; in the
    // fallback the node passed is already the tube.
    engine::Node* tube = fillOrTube == m_bloodFill ? fillOrTube->getParent() : fillOrTube;
    actionToolNeedleOut(nullptr, tube);
}

void ArmBloodDrawScene::removeBloodDrop()
{
    if (!m_bloodDrop) return;
    m_bloodDrop->stopAllActions();
    m_bloodDrop->removeFromParentAndCleanup(true);
    m_bloodDrop = nullptr;
}

void ArmBloodDrawScene::actionToolNeedleOut(engine::Node*, engine::Node* tube)
{
    // The drop goes first, even if a check below returns early, because its falls would otherwise
    // repeat without end.
    removeBloodDrop();
    if (!tube) return;
    tube->stopAllActions();
    engine::Node* needle = tube->getParent();
    // The needle must still hang on the arm, since the way out is measured in the arm's
    // coordinates. It slides back to the point where it docked before the push.
    if (!needle || !m_arm || needle->getParent() != m_arm) return;
    needle->stopAllActions();
    needle->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kPullOut, onNode(m_arm, kNeedleDock)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = needle] { self->pulledOut(node); })));
}

// Sends the needle off the scene; toolDidLeaveScene then clears up the tube and makes the plaster
// current.
void ArmBloodDrawScene::pulledOut(engine::Node* needle) { actionToolMoveOutScene(nullptr, needle); }

} // namespace clinic
