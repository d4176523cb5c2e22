// The dog-bite treatment.
//
// Sections: layout and timing tables; build (arm, tool sets); drags; first set (spray, water,
// beads, tissue); second and third sets (slide-in, injection); leaving.
#include "game/clinic/DogBiteScene.h"

#include "engine/actions/Call.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/SceneLayout.h"

namespace clinic {

using engine::Vec2;

namespace {

using Self = DogBiteScene;
constexpr float W = TreatmentScene::kFrameWidth, H = TreatmentScene::kFrameHeight;

// ---- the arm and what lies on it (fractions of the arm picture's size A × B) ----

constexpr int kArmZ = 1;
// The fractions are multiplied by the arm picture's size in armPoint, so on an arm of 1000 × 800
// the wound's corner lands at (271.12, 186.376). The pictures that share this corner replace one
// another on screen, so moving one alone would make the wound jump during the treatment.
constexpr Vec2 kWoundAt{0.27112f, 0.23297f}; // wound, bite marks, cleaned wound, bandage (lower-left corners)
// The wound pictures' size: a missing wound stands in empty with it, so the first tools still
// have their target.
constexpr engine::Size kWoundSize{220, 180};
constexpr Vec2 kMaskAt{0.558f, 0.483651f};
constexpr Vec2 kStainAt{0.50099f, 0.44278f};
// One row of the table in buildArm. The pointer to member lets a single loop fill the scene's
// fields; a field whose picture is missing receives null, so later code tests it before use.
struct ArmPicture {
    const char* file; // "%d": the patient
    int z;
    Vec2 at;          // lower-left corner
    uint8_t opacity;
    engine::Sprite* Self::*member; // null: not kept
};
constexpr int kMaskZ = 6;
constexpr Vec2 kTipCircleAt{0.55f, 0.375f};
constexpr Vec2 kTipCircleThirdSet{0.6719f, 0.55041f};

// Where the syringe and the plaster slide once docked, and where the needle goes in.
constexpr Vec2 kDockPoint{0.64833f, 0.535422f};
// Up and to the right of kDockPoint. The syringe travels from the dock point to here and back
// along the same line, so changing one of the two points also changes the angle at which the
// needle seems to enter.
constexpr Vec2 kNeedleIn{0.72299f, 0.592643f};
// Orders handed to dockTool together with the arm. They are chosen against the arm's own pictures:
// 5 is lower than the mask (6) and the first stain (7), while 10 is higher than both.
constexpr int kSyringeDockZ = 5, kPlasterDockZ = 10;

// ---- tools (homes: x = xW·W + xw·w, y = yd·d) ----

const TrayToolSpec kTissueBox{.tag = Self::kTissueBoxTag, .name = "tissues", .picture = "tool_chouzhi.png",
                                 .home = {0.5f, 0.5f, 0.7f}, .plainSprite = true};
const TrayToolSpec kSpray{.tag = Self::kSprayTag, .name = "spray", .picture = "tool_penshui.png", .anchor = {1, 1},
                             .home = {0, 0.5f, 1}, .touchesOn = true, .wholeAboveBottom = true};
const TrayToolSpec kCleanTweezers{.tag = Self::kCleanTweezersTag, .name = "tweezers", .picture = "tool_niezi.png", .anchor = {1, 1},
                                     .home = {0.45f, 0, 1.2f}, .offstage = true};
const TrayToolSpec kBandageRoll{.tag = Self::kBandageRollTag, .name = "bandage", .picture = "tool_bengdai.png",
                                   .home = {0.7f, 0, 0.8f}, .offstage = true};
const TrayToolSpec kSwabTweezers{.tag = Self::kSwabTweezersTag, .name = "swab", .picture = "tool_niezi.png", .anchor = {1, 1},
                                    .home = {0.35f, 0, 1.2f}, .offstage = true};
// Home works out as x = 0.55·W + w and y = 1.55·d. The slide-in is a move by −W, so the resting
// place depends on the tool being created one frame width to the right of it.
const TrayToolSpec kSyringe{.tag = Self::kSyringeTag, .name = "syringe", .picture = "tool_zhenguan1.png", .anchor = {0.5f, 1},
                               .home = {0.55f, 1, 1.55f}, .rotation = 45, .scale = 0.7f, .offstage = true,
                               .pulseHigh = 0.75f, .pulseLow = 0.7f};
const TrayToolSpec kPlaster{.tag = Self::kPlasterTag, .name = "plaster", .picture = "tool_chuangketie.png",
                               .home = {0.7f, 0.5f, 0.7f}, .rotation = 90, .offstage = true};
// The plunger in the syringe's space (fractions of the syringe picture u × v): resting, pushed in.
constexpr Vec2 kPlungerStart{0.5f, 0.3f}, kPlungerEnd{0.5f, 0.5f};
constexpr int kPlungerZ = -1;
// The tip arrow beside the syringe: x = u + 0.6·t (t its width), y gliding from 0.3·v to 0.5·v.
constexpr float kArrowX = 0.6f, kArrowFromY = 0.3f, kArrowToY = 0.5f;
constexpr int kArrowZ = 10;

// The water effect on the bottle's nozzle (fraction of the bottle's size).
constexpr Vec2 kWaterAt{0.99f, 0.975f};
constexpr float kWaterScale = 0.5f, kWaterRotation = -5;
constexpr int kWaterZ = -1;

// The spray bottle is the right end of a wide, mostly clear picture: only the bottle is grabbed
// ((x, y, w, h) as fractions of the picture's size).
constexpr engine::Rect kSprayGrabArea{0.63f, 0, 0.37f, 1};
// The spray bottle's box: x in [0.4·w, w], y from d up to 0.1·H below the window's top (0.9·H on
// 2:3 and wider screens; on taller ones the arm rises with the top edge and the bottle must follow).
constexpr float kSprayMinX = 0.4f, kSprayMaxTop = 0.9f;

// Water beads on the arm, in list order (tags 100, 101, 102): where each starts, and its trickle.
struct Bead {
    Vec2 at;        // fraction of A × B
    float fadeIn;   // s
    float drop;     // × B, downwards
    float dropTime; // s
};
// A bead's row is found again from its tag, so the order here and the tags must agree. The rounds
// differ in length, fade-out included: 0.5 + 0.5 + 0.1 = 1.1 s, 0.4 + 0.4 + 0.1 = 0.9 s and 0.35 +
// 0.3 + 0.1 = 0.75 s, which keeps the beads out of step.
constexpr Bead kBeads[Self::kBeadCount] = {
    {{0.46f, 0.35f}, 0.5f, 0.2f, 0.5f},
    {{0.55f, 0.45f}, 0.4f, 0.15f, 0.4f},
    {{0.5f, 0.33f}, 0.35f, 0.1f, 0.3f},
};
constexpr int kBeadZ = 11;
constexpr Vec2 kBeadWipedScale{0, 0.1f};
constexpr int kTissueZ = 5;
// The tissue goes back into the box at (0.5·W + 0.5·k, 0.7·d), or off the left edge at (−0.6·k, d).
constexpr float kTissueBackY = 0.7f, kTissueOffX = -0.6f;

// ---- timing (seconds) ----
constexpr float kWashTime = 2, kCleanTime = 2;
constexpr DabEffect kStainFade{160, 2};
constexpr float kBeadFadeIn = 0.5f, kBeadWipe = 0.5f, kBeadFadeOut = 0.1f;
constexpr float kTissueOut = 0.3f;
constexpr float kSlideIn = 0.5f;
constexpr float kBandageFadeIn = 0.5f;
constexpr float kDockSlide = 0.2f, kNeedleInTime = 1, kArrowGlide = 0.5f, kPlungerPush = 0.8f, kNeedleOutTime = 0.4f;
constexpr float kPlasterShrinkTime = 0.4f, kPlasterShrink = 0.5f;

// Rectangles that have no area hit nothing (a missing picture's box is empty).
// The window's top edge as a y in `node`'s space (H when there is no parent to convert through).
float windowTopIn(const engine::Node* node)
{
    if (!node) return H;
    const float windowHeight = engine::SceneRunner::instance()->getWinSize().height;
    return node->convertToNodeSpace(Vec2(0, windowHeight)).y;
}

// woundBox gives an empty rectangle when there is no wound. The size test turns that into a miss
// wherever the tool is, without relying on how containsPoint treats the edges.
bool hits(const engine::Rect& box, Vec2 p)
{
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}

// Freezes a running fade where it stands, so that resume carries on from the same opacity. That is
// how the washing and cleaning times add up over several passes of the tool. A null node is
// accepted, since the pictures may be missing.
void pause(engine::Node* node)
{
    if (node) node->pauseSchedulerAndActions();
}

void resume(engine::Node* node)
{
    if (node) node->resumeSchedulerAndActions();
}

} // namespace

// ---- build ----

const kit::SceneKind DogBiteScene::kScene = kit::registerScene("dog_bite", &DogBiteScene::scene);

engine::Scene* DogBiteScene::scene() { return buildScene<DogBiteScene>("bg_gebo_2.png"); }

// The base is set up first because the arm goes onto its patient layer. The arm then comes before
// the tools, so the target and the tip circle exist by the time makeToolCurrent names the spray as
// the first tool. The layer's own touches are switched on for the tissue, which is dragged through
// them.
bool DogBiteScene::init()
{
    if (!initTreatmentScene({.deskZ = 0})) return false;
    setTouchEnabled(true);
    m_waterBeads.clear();
    m_tissue = nullptr;
    m_tissueHeld = m_tissueBoxLeaving = false;
    // −1 stands for no sound playing; stopWater tests for it before it stops anything.
    m_spraySound = -1;
    buildArm();
    createFirstToolSets();
    return true;
}

void DogBiteScene::buildArm()
{
    m_arm = engine::make<engine::Sprite>(patientPicture("character_%d_arm.png"));
    if (!m_arm) {
        engine::log("dog bite: missing picture %s", patientPicture("character_%d_arm.png").c_str());
        return;
    }
    // Anchored and placed by its top right corner, so the arm hangs from that corner of the frame
    // whatever the size of the patient's picture.
    m_arm->setAnchorPoint({1, 1});
    m_arm->setPosition(W, H);
    m_patientLayer->addChild(m_arm, kArmZ);
    // On a window wider than the frame (3:4) the sleeve still runs off the window's right edge.
    kit::SceneLayout::moveToWindowRight(m_arm);
    setPart(m_arm);

    // Opacity 255 marks what is seen from the start; the rows with 0 wait for a tool to fade them
    // in. The orders matter: the cleaned wound (3) covers the wound (2), and the bandage (4)
    // covers both. The first stain (7) lies over the mask (6), the second (3) under it.
    const ArmPicture pictures[] = {
        {"character_%d_arm_mask.png", kMaskZ, kMaskAt, 255, &Self::m_targetMask},
        {"character_%d_shangkou.png", 2, kWoundAt, 255, &Self::m_wound},
        {"gouyao_shangkou_yy.png", 2, kWoundAt, 255, nullptr},
        {"gouyao_shangkou.png", 3, kWoundAt, 0, &Self::m_cleanedWound},
        {"character_%d_bengdai.png", 4, kWoundAt, 0, &Self::m_bandage},
        {"zys_gb_3.png", 7, kStainAt, 0, &Self::m_stain1},
        {"zys_gb_4.png", 3, kStainAt, 0, &Self::m_stain2},
    };
    for (const ArmPicture& picture : pictures) {
        engine::Sprite* sprite = addArmPicture(patientPicture(picture.file), picture.z, picture.at);
        if (sprite) sprite->setOpacity(picture.opacity);
        if (picture.member) this->*picture.member = sprite;
    }
    if (!m_wound) {
        m_wound = engine::make<engine::Sprite>();
        m_wound->setContentSize(kWoundSize);
        m_wound->setAnchorPoint({0, 0});
        m_wound->setPosition(armPoint(kWoundAt));
        m_arm->addChild(m_wound, 2);
    }
    createTipCircle(armPoint(kTipCircleAt));
}

// Needs the arm to exist, since it is both the parent and the measure for the position. A missing
// picture is logged and gives null, which leaves the rest of the table to be built.
engine::Sprite* DogBiteScene::addArmPicture(const std::string& file, int z, const Vec2& fraction)
{
    engine::Sprite* sprite = engine::make<engine::Sprite>(file);
    if (!sprite) {
        engine::log("dog bite: missing picture %s", file.c_str());
        return nullptr;
    }
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(armPoint(fraction));
    m_arm->addChild(sprite, z);
    return sprite;
}

// The result is in the arm's own space, so it suits children of the arm only: its pictures, the
// beads, and tools once they are docked. A tool still on the tray must not be moved to such a
// point.
Vec2 DogBiteScene::armPoint(const Vec2& fraction) const
{
    const engine::Size arm = kit::SceneLayout::sizeOf(m_arm);
    return {fraction.x * arm.width, fraction.y * arm.height};
}

// The spray, the first tweezers and the bandage roll work on the wound, so they aim at the middle
// of its box; other tools, and a null one through tag 0, get the base's answer. With the empty 220
// × 180 wound at (271, 186) the middle is (381, 276).
engine::Vec2 DogBiteScene::standInTarget(const engine::Node* tool) const
{
    const int tag = tool ? tool->getTag() : 0;
    if (tag != kSprayTag && tag != kCleanTweezersTag && tag != kBandageRollTag) return ToolTray::standInTarget(tool);
    const engine::Rect box = woundBox();
    return {box.getMidX(), box.getMidY()};
}

// The box is in the arm's space because the wound is the arm's child. Points tested against it
// must be in that space too, which is why drops are measured with toolPositionInPart.
engine::Rect DogBiteScene::woundBox() const { return m_wound ? m_wound->boundingBox() : engine::Rect(); }

void DogBiteScene::createFirstToolSets()
{
    // The cast is unchecked and relies on the plainSprite setting in kTissueBox. The box is
    // created now but has its turn only after the spray; endSprayOnWound copes with a null box by
    // skipping the tissue.
    m_tissueBox = static_cast<engine::Sprite*>(createTrayTool(kTissueBox));
    if (auto* spray = dynamic_cast<kit::DraggableSprite*>(createTrayTool(kSpray))) {
        const engine::Size size = spray->getContentSize();
        // With a 400 × 200 picture the grab area is (252, 0, 148, 200), so a touch on the clear
        // left part does not pick up the bottle.
        spray->setRect({kSprayGrabArea.origin.x * size.width, kSprayGrabArea.origin.y * size.height,
                        kSprayGrabArea.size.width * size.width, kSprayGrabArea.size.height * size.height});
    }
    makeToolCurrent(kSprayTag);
}

// Reached when the tissue box has left, or straight from endSprayOnWound when there is nothing to
// wipe. No tool is made current here: the tweezers take their turn once they have slid in.
void DogBiteScene::createSecondToolSets()
{
    engine::Node* tweezers = createTrayTool(kCleanTweezers);
    engine::Node* roll = createTrayTool(kBandageRoll);
    // The wash left this flag set. Without the reset the tweezers' first touch would only resume a
    // fade that was never started, and the cleaned wound would stay unseen.
    m_effectStarted = false;
    actionToolMoveInScene(tweezers);
    actionToolMoveInScene(roll);
}

// Runs after the bandage has faded in, or at once if it has no picture. The three tools slide in
// together, but only the swab becomes current on arrival; the syringe and the plaster wait until
// the tool before them has left.
void DogBiteScene::createThirdToolSets()
{
    setTouchEnabled(false);
    engine::Node* tweezers = createTrayTool(kSwabTweezers);
    engine::Node* syringe = createTrayTool(kSyringe);
    engine::Node* plaster = createTrayTool(kPlaster);
    // A syringe that stands in for its missing picture has no plunger: its needle comes out at once.
    if (syringe && !isStandIn(syringe)) {
        // The plunger is the syringe's child, so its two ends are measured on the syringe's
        // picture. For one of 100 × 400 it rests at (50, 120) and is pushed to (50, 200).
        const engine::Size size = syringe->getContentSize();
        m_plungerStart = Vec2(kPlungerStart.x * size.width, kPlungerStart.y * size.height);
        m_plungerEnd = Vec2(kPlungerEnd.x * size.width, kPlungerEnd.y * size.height);
        if (kit::DraggableSprite* plunger = engine::make<clinic::kit::DraggableSprite>("tool_zhenguan2.png")) {
            plunger->setPosition(m_plungerStart);
            plunger->setTag(kPlungerTag);
            plunger->setName("plunger");
            plunger->setDelegate(this);
            // Stays off until actionToolNeedleInCallBack switches it on, so the plunger cannot be
            // pushed before the needle is in.
            plunger->setTouchEnabled(false);
            syringe->addChild(plunger, kPlungerZ);
        } else {
            engine::log("dog bite: missing picture tool_zhenguan2.png");
        }
    }
    actionToolMoveInScene(tweezers);
    actionToolMoveInScene(syringe);
    actionToolMoveInScene(plaster);
}

void DogBiteScene::actionToolMoveInScene(engine::Node* tool)
{
    if (!tool) return;
    // The held reference to the scene keeps it alive until the call has run, even if the scene is
    // replaced during the slide. The other delayed calls in this scene are built the same way.
    tool->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveBy>(kSlideIn, engine::Vec2{-W, 0}),
        engine::make<engine::Call>(
            [self = engine::RefPtr(this), node = tool] { self->actionToolMoveInSceneCallBack(node); })));
}

void DogBiteScene::actionToolMoveInSceneCallBack(engine::Node* tool)
{
    // Touches come on only after the slide; a drag begun earlier would stop the tool's actions,
    // this call among them, and the turn would never be handed over.
    if (auto* touchable = dynamic_cast<kit::DraggableSprite*>(tool)) touchable->setTouchEnabled(true);
    switch (tool->getTag()) {
    case kCleanTweezersTag: makeToolCurrent(kCleanTweezersTag); break;
    case kSwabTweezersTag:
        // The circle is hidden before it moves from the wound to the injection place, so it is not
        // seen to jump. It shows again when a tool of this set is picked up.
        setTipCircleOpacity(0);
        if (m_tipCircle) m_tipCircle->setPosition(armPoint(kTipCircleThirdSet));
        // A target that stands in for the missing mask goes where the circle points.
        if (m_targetMask && !m_targetMask->getTexture()) m_targetMask->setPosition(armPoint(kTipCircleThirdSet));
        makeToolCurrent(kSwabTweezersTag);
        break;
    default: break;
    }
}

// ---- drags ----

void DogBiteScene::didStartMovingSprite(kit::DraggableSprite* tool)
{
    // The tissue follows the finger through the layer's own touches; its own drags mean nothing.
    if (tool->getTag() == kTissueTag) return;
    // Ends whatever the tool was doing, such as its way home, which would otherwise pull against
    // the finger.
    tool->stopAllActions();
    // True means that this drag has not reached its target yet. Reaching it clears the flag, and
    // the release reads it: a fresh drag sends the tool home, any other completes the step. It
    // must therefore be set again at every pick-up.
    m_freshDrag = true;
    // Touching the plunger is enough. The push runs by itself from here and does not follow the
    // finger.
    if (tool->getTag() == kPlungerTag) {
        pushPlunger(tool);
        return;
    }
    // The tip circle shows only in the third set.
    const int tag = tool->getTag();
    if (tag == m_currentTool && (tag == kSwabTweezersTag || tag == kSyringeTag || tag == kPlasterTag))
        setTipCircleOpacity(255);
}

void DogBiteScene::checkToolMoveIsOutScope(engine::Node* tool)
{
    // Only the spray is kept in a box; the other tools go wherever the finger takes them.
    if (tool->getTag() != kSprayTag) return;
    const float w = tool->getContentSize().width;
    const float d = getDeskHeight();
    Vec2 p = tool->getPosition();
    if (p.x > w) p.x = w;
    // The position is the picture's right end. At the limit, with w = 400, that is x = 160, and
    // the bottle, 0.37·w = 148 wide, still begins at x = 12 inside the frame.
    if (p.x < kSprayMinX * w) p.x = kSprayMinX * w;
    if (p.y < d) p.y = d;
    const float top = windowTopIn(tool->getParent()) - (1 - kSprayMaxTop) * H;
    // Checked last, so the top limit wins if it should ever fall below the desk height.
    if (p.y > top) p.y = top;
    tool->setPosition(p);
}

// Decides what the tool does at p, a point in the arm's space. The spray and both pairs of
// tweezers work for as long as they are held on the target, the roll shows only a preview, and the
// syringe and the plaster dock as soon as they touch it, without waiting for the release.
void DogBiteScene::moveCurrentTool(kit::DraggableSprite* tool, const Vec2& p)
{
    switch (tool->getTag()) {
    case kSprayTag: moveSpray(tool, p); break;
    case kCleanTweezersTag: {
        const engine::Rect box = woundBox();
        if (hits(innerRect(box, 0.2f, 0.15f, 0.6f, 0.7f), p)) {
            m_freshDrag = false;
            setTipCircleOpacity(0);
            if (m_effectStarted) {
                resume(m_cleanedWound);
            } else {
                // Started once, then only paused and resumed. Half a second on the wound, a break
                // and another 1.5 s make up the full 2 s of cleaning.
                m_effectStarted = true;
                if (m_cleanedWound) m_cleanedWound->runAction(engine::make<engine::FadeTo>(kCleanTime, 255));
            }
        } else {
            pause(m_cleanedWound);
        }
        break;
    }
    case kBandageRollTag:
        if (hits(woundBox(), p)) {
            setTipCircleOpacity(0);
            // A faint preview while the roll is over the wound, taken back when it moves off. The
            // drop brings the bandage to full opacity.
            if (m_bandage) m_bandage->setOpacity(100);
        } else if (m_bandage) {
            m_bandage->setOpacity(0);
        }
        break;
    case kSwabTweezersTag:
        applyDabPattern(hits(innerRect(getTargetMaskBox(), 0.1f, 0.1f, 0.9f, 0.9f), p), {m_stain1, m_stain2},
                        kStainFade);
        break;
    case kSyringeTag:
        if (hits(innerRect(getTargetMaskBox(), 0.1f, 0.1f, 0.9f, 0.9f), p)) {
            setTipCircleOpacity(0);
            dockAndSlide(tool, kSyringeDockZ, [self = engine::RefPtr(this), tool] { self->actionToolNeedleIn(tool); });
        }
        break;
    case kPlasterTag:
        if (hits(innerRect(getTargetMaskBox(), 0.1f, 0.1f, 0.9f, 0.9f), p)) {
            setTipCircleOpacity(0);
            dockAndSlide(tool, kPlasterDockZ,
                         [self = engine::RefPtr(this), tool] { self->actionToolAllEndCallBack(tool); });
        }
        break;
    default: break;
    }
}

// Clearing the fresh drag keeps the coming release from sending the tool home. Docking has to
// precede the move, because the dock point is given in the arm's space and would mean another
// place under the tray's layer.
void DogBiteScene::dockAndSlide(kit::DraggableSprite* tool, int z, engine::Callback then)
{
    m_freshDrag = false;
    dockTool(tool, m_arm, z);
    tool->runAction(engine::make<engine::Sequence>(engine::make<engine::MoveTo>(kDockSlide, armPoint(kDockPoint)),
                                             engine::make<engine::Call>(std::move(then))));
}

void DogBiteScene::didEndMovingSprite(kit::DraggableSprite* tool)
{
    const int tag = tool->getTag();
    if (tag == kTissueTag) return;
    // Taken before the branches below, which may remove the tool or send it away.
    const Vec2 p = toolPositionInPart(tool);
    // The bandage roll never clears fresh drag: dropping it decides alone.
    if (tag == kBandageRollTag) {
        if (hits(woundBox(), p) && m_currentTool == kBandageRollTag) {
            setTipCircleOpacity(0);
            if (m_bandage)
                m_bandage->runAction(engine::make<engine::Sequence>(
                    engine::make<engine::FadeTo>(kBandageFadeIn, 255),
                    engine::make<engine::Call>([self = engine::RefPtr(this)] { self->createThirdToolSets(); })));
            else
                createThirdToolSets();
            // The roll can go at once because the bandage, not the roll, runs the sequence that
            // brings the third set. On the roll that sequence would be lost with its removal.
            removeTool(tool);
        } else {
            if (m_bandage) m_bandage->setOpacity(0);
            actionToolReturnHome(tool);
        }
        return;
    }
    if (m_freshDrag) {
        switch (tag) {
        case kSprayTag:
        case kCleanTweezersTag: actionToolReturnHome(tool); break;
        case kSwabTweezersTag:
        case kSyringeTag:
            setTipCircleOpacity(0);
            actionToolReturnHome(tool);
            break;
        case kPlasterTag:
            if (tag == m_currentTool) setTipCircleOpacity(0);
            actionToolReturnHome(tool);
            break;
        default: break;
        }
        return;
    }
    // The syringe and the plaster have no case here: once docked they are carried on by their own
    // sequences, and letting go changes nothing.
    switch (tag) {
    case kSprayTag: endSprayOnWound(tool); break;
    case kCleanTweezersTag:
        setTipCircleOpacity(0);
        m_effectStarted = false;
        // One touch of the wound during the drag is enough, wherever the tweezers are let go. The
        // fade may be paused at that moment, so it is resumed to run out by itself while the roll
        // takes its turn.
        resume(m_cleanedWound);
        makeToolCurrent(kBandageRollTag);
        actionToolMoveOutScene(nullptr, tool);
        break;
    case kSwabTweezersTag: finishSwab(tool, {m_stain1, m_stain2}); break;
    default: break;
    }
}

// Hands the turn on where the next tool has to wait for the last one to be gone. The spray and the
// first tweezers are not listed, as their releases name the next tool themselves.
void DogBiteScene::toolDidLeaveScene(engine::Node* tool)
{
    switch (tool->getTag()) {
    case kTissueBoxTag:
        m_tissueBox = nullptr;
        setTouchEnabled(false);
        createSecondToolSets();
        break;
    case kSwabTweezersTag:
        setTipCircleOpacity(0);
        makeToolCurrent(kSyringeTag);
        break;
    case kSyringeTag:
        setTipCircleOpacity(0);
        makeToolCurrent(kPlasterTag);
        break;
    default: break;
    }
}

// ---- first set: spray, water, beads ----

void DogBiteScene::moveSpray(kit::DraggableSprite* spray, const Vec2& p)
{
    if (!hits(woundBox(), p)) {
        stopWater();
        pause(m_wound);
        return;
    }
    m_freshDrag = false;
    setTipCircleOpacity(0);
    // An effect that took itself out of the tree is gone: a new one starts.
    if (m_waterEffect && !m_waterEffect->getParent()) m_waterEffect.reset();
    // One effect at a time: it runs on while the bottle stays over the wound, and a new one starts
    // after each break.
    if (!m_waterEffect) startWater(spray);
    if (m_effectStarted) {
        resume(m_wound);
    } else {
        m_effectStarted = true;
        // Only the opacity goes to 0. The wound stays on the arm, so its box still serves as the
        // target for the tweezers and the roll.
        if (m_wound) m_wound->runAction(engine::make<engine::FadeTo>(kWashTime, 0));
    }
}

void DogBiteScene::startWater(kit::DraggableSprite* spray)
{
    engine::Node* water = nullptr;
    if (engine::ParticleSystem* particles = engine::make<engine::ParticleSystem>("water.plist")) {
        particles->setAutoRemoveOnFinish(true);
        water = particles;
    } else {
        // Without its description the water still runs (sound and wash), unseen.
        engine::log("dog bite: water.plist could not be loaded");
        water = engine::make<engine::Node>();
    }
    const engine::Size size = spray->getContentSize();
    water->setScale(kWaterScale);
    water->setRotation(kWaterRotation);
    water->setPosition(kWaterAt.x * size.width, kWaterAt.y * size.height);
    // As the bottle's child the water follows it without further care. On a 400 × 200 picture the
    // nozzle is at (396, 195).
    spray->addChild(water, kWaterZ);
    // This reference keeps the node after it has removed itself from the tree, so that moveSpray
    // and stopWater can still ask for its parent.
    m_waterEffect.reset(water);
    // Played once by hand, because the schedule would leave the first interval silent.
    playSpraySound();
    schedule("spray_sound", [this](float dt) { playSpraySound(dt); }, kSpraySoundInterval);
}

// May be called with no water running, as happens on each move away from the wound. Ending the
// schedule stops only the repeats; the sound already playing has to be stopped by its number.
void DogBiteScene::stopWater()
{
    if (m_waterEffect && m_waterEffect->getParent()) m_waterEffect->removeFromParentAndCleanup(true);
    m_waterEffect.reset();
    stopSpraySound();
    if (m_spraySound != -1) {
        engine::AudioEngine::instance()->stopEffect(static_cast<unsigned>(m_spraySound));
        m_spraySound = -1;
    }
}

void DogBiteScene::playSpraySound(float)
{
    m_spraySound = static_cast<int32_t>(engine::AudioEngine::instance()->playEffect("shui.mp3"));
}

void DogBiteScene::stopSpraySound() { unschedule("spray_sound"); }

// Reached when the spray is let go after touching the wound in the same drag, even if it is
// elsewhere by then. The wash may be paused in that case, so it is resumed and ends while the
// bottle leaves.
void DogBiteScene::endSprayOnWound(kit::DraggableSprite* spray)
{
    setTipCircleOpacity(0);
    stopWater();
    if (m_waterBeads.empty()) createWaterBeadArray();
    resume(m_wound);
    actionToolMoveOutScene(nullptr, spray);
    // The first bead speaks for all of them, since they share one picture file.
    const bool beadsSeen = !m_waterBeads.empty() && m_waterBeads.front()->getTexture();
    if (!m_tissueBox || !beadsSeen) {
        // No box to take a tissue from, or no beads to see: the second set comes at once.
        setTouchEnabled(false);
        createSecondToolSets();
        return;
    }
    makeToolCurrent(kTissueBoxTag);
}

void DogBiteScene::createWaterBeadArray()
{
    // The list stays empty without an arm, which endSprayOnWound reads as no beads to wipe.
    if (!m_arm) return;
    const std::string file = patientPicture("character_%d_hanzhu.png");
    for (int i = 0; i < kBeadCount; ++i) {
        engine::Sprite* bead = engine::make<engine::Sprite>(file);
        if (!bead) {
            // Unseen, but it still takes the wipe that finishes the step.
            engine::log("dog bite: missing picture %s", file.c_str());
            bead = engine::make<engine::Sprite>();
        }
        bead->setPosition(armPoint(kBeads[i].at));
        bead->setTag(kFirstBeadTag + i);
        bead->setName("drop");
        bead->setOpacity(0);
        m_arm->addChild(bead, kBeadZ);
        m_waterBeads.emplace_back(bead);
        bead->runAction(engine::make<engine::FadeIn>(kBeadFadeIn));
    }
}

// Plays one round of the bead's trickle and then calls itself, so it repeats until the bead's
// actions are stopped, as releaseTissue does. Each round starts again from the table's position;
// on an arm 800 high the first bead runs down 0.2 · 800 = 160.
void DogBiteScene::actionWaterBead(engine::Node* bead)
{
    bead->setOpacity(0);
    bead->stopAllActions();
    const int index = bead->getTag() - kFirstBeadTag;
    if (index < 0 || index >= kBeadCount) return;
    const Bead& spec = kBeads[index];
    const float B = kit::SceneLayout::sizeOf(m_arm).height;
    bead->setPosition(armPoint(spec.at));
    bead->runAction(engine::make<engine::Sequence>(
        engine::make<engine::FadeIn>(spec.fadeIn), engine::make<engine::MoveBy>(spec.dropTime, engine::Vec2{0, -spec.drop * B}),
        engine::make<engine::FadeOut>(kBeadFadeOut),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = bead] { self->actionWaterBead(node); })));
}

// ---- first set: the tissue ----

void DogBiteScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    // One tissue at a time, and only in the box's turn. The leaving flag is needed because the box
    // stays current while it slides out and could still be touched.
    if (m_currentTool != kTissueBoxTag || m_tissue || !m_tissueBox || m_tissueBoxLeaving) return;
    engine::Touch* taker = nullptr;
    for (engine::Touch* touch : touches)
        if (!taker && m_tissueBox->boundingBox().containsPoint(inToolLayer(touch))) taker = touch;
    if (!taker) return;
    m_tissue = engine::make<clinic::kit::DraggableSprite>("tool_zhijin.png");
    if (!m_tissue) {
        // No tissue to wipe with: the touch on the box ends the step, as a wipe would.
        engine::log("dog bite: missing picture tool_zhijin.png");
        for (const engine::RefPtr<engine::Sprite>& bead : m_waterBeads) {
            bead->stopAllActions();
            bead->setOpacity(0);
        }
        m_tissueBoxLeaving = true;
        actionToolMoveOutScene(nullptr, m_tissueBox);
        return;
    }
    m_toolLayer->addChild(m_tissue, kTissueZ);
    // It moves with the finger that took it (these touches); its own would let another finger drag it.
    m_tissue->setTouchEnabled(false);
    m_tissue->setDelegate(this);
    m_tissue->setTag(kTissueTag);
    m_tissue->setName("tissue");
    // The tissue starts on the box and jumps to the finger with the first move.
    m_tissue->setPosition(m_tissueBox->getPosition());
    m_tissueHeld = true;
    m_tissueTouch = taker;
    m_freshDrag = true;
    m_tissueBox->stopAllActions();
}

// Goes from view coordinates through the engine's GL coordinates to the tool layer, the space in
// which the boxes of the tissue and its box are given.
Vec2 DogBiteScene::inToolLayer(const engine::Touch* touch) const
{
    return m_toolLayer->convertToNodeSpace(engine::SceneRunner::instance()->convertToGL(touch->getLocationInView()));
}

const engine::Touch* DogBiteScene::tissueTouchIn(const engine::TouchSet& touches) const
{
    for (const engine::Touch* touch : touches)
        if (m_tissueTouch == touch) return touch;
    return nullptr;
}

void DogBiteScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (!m_tissue || !m_tissueHeld) return;
    const engine::Touch* touch = tissueTouchIn(touches);
    if (!touch) return;
    const Vec2 p = inToolLayer(touch);
    // The finger must still be on the tissue. If it jumps past the edge between two events, the
    // tissue stays where it is until the finger comes back over it.
    if (!m_tissue->boundingBox().containsPoint(p)) return;
    m_tissue->setPosition(p);
    const engine::Rect tissue = m_tissue->boundingBox();
    for (const engine::RefPtr<engine::Sprite>& bead : m_waterBeads) {
        if (!bead->getParent()) continue;
        // The bead's position is in the arm's space and the tissue's box in the tool layer's, so
        // it is converted through world space before the two are compared.
        const Vec2 at = m_toolLayer->convertToNodeSpace(bead->getParent()->convertToWorldSpace(bead->getPosition()));
        if (!tissue.containsPoint(at) || bead->getOpacity() == 0) continue;
        setTipCircleOpacity(0);
        // A single wiped bead is enough: releaseTissue then ends the step and clears the others.
        m_freshDrag = false;
        // A fade-in or trickle still running would change the opacity at the same time as the
        // wipe.
        bead->stopAllActions();
        bead->runAction(engine::make<engine::Sequence>(
            engine::make<engine::Spawn>(engine::make<engine::FadeOut>(kBeadWipe),
                                  engine::make<engine::ScaleTo>(kBeadWipe, kBeadWipedScale.x, kBeadWipedScale.y)),
            engine::make<engine::Call>([self = engine::RefPtr(this), node = bead.get()] { self->actionWaterBead(node); })));
    }
}

void DogBiteScene::onTouchesEnded(const engine::TouchSet& touches, engine::Event*)
{
    if (tissueTouchIn(touches)) releaseTissue();
}

// A cancelled touch counts as a lifted finger; otherwise the tissue would stay held with no finger
// left to release it.
void DogBiteScene::onTouchesCancelled(const engine::TouchSet& touches, engine::Event*)
{
    if (tissueTouchIn(touches)) releaseTissue();
}

// With no bead wiped the tissue goes back to the box and another can be taken. Otherwise the beads
// are cleared, the tissue leaves to the left and the box follows, whose departure brings the
// second set. For a box 200 wide the two goals are x = 0.5·W + 100 and x = −120.
void DogBiteScene::releaseTissue()
{
    if (!m_tissue || !m_tissueHeld) return;
    m_tissueHeld = false;
    m_tissueTouch.reset();
    // Its own touches would let a second finger stop it on its way.
    m_tissue->setTouchEnabled(false);
    const float k = kit::SceneLayout::sizeOf(m_tissueBox).width;
    const float d = getDeskHeight();
    if (m_freshDrag) {
        sendTissue({0.5f * W + 0.5f * k, kTissueBackY * d});
        return;
    }
    for (const engine::RefPtr<engine::Sprite>& bead : m_waterBeads) {
        bead->stopAllActions();
        bead->setOpacity(0);
    }
    sendTissue({kTissueOffX * k, d});
    m_tissueBoxLeaving = true;
    actionToolMoveOutScene(nullptr, m_tissueBox);
}

// m_tissue stays set until the removal at the end, so no second tissue can be taken during these
// 0.3 s.
void DogBiteScene::sendTissue(const Vec2& to)
{
    m_tissue->runAction(engine::make<engine::Sequence>(
        engine::make<engine::Spawn>(engine::make<engine::FadeOut>(kTissueOut), engine::make<engine::MoveTo>(kTissueOut, to)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = m_tissue] { self->actionToolRemove(node); })));
}

void DogBiteScene::actionToolRemove(engine::Node* node)
{
    if (!node) return;
    // Decided before the removal, which may destroy the node; its tag could not be read
    // afterwards.
    const bool tissue = node->getTag() == kTissueTag && node == m_tissue;
    node->removeFromParentAndCleanup(true);
    if (tissue) {
        m_tissue = nullptr;
        m_tissueHeld = false;
        m_tissueTouch.reset();
    }
}

// ---- third set: the injection ----

void DogBiteScene::actionToolNeedleIn(engine::Node* syringe)
{
    syringe->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kNeedleInTime, armPoint(kNeedleIn)),
        engine::make<engine::Call>(
            [self = engine::RefPtr(this), node = syringe] { self->actionToolNeedleInCallBack(node); })));
}

void DogBiteScene::actionToolNeedleInCallBack(engine::Node* syringe)
{
    // With the syringe's own touches off, a finger on it can reach the plunger without dragging
    // the syringe out of the arm.
    if (auto* touchable = dynamic_cast<kit::DraggableSprite*>(syringe)) touchable->setTouchEnabled(false);
    auto* plunger = dynamic_cast<kit::DraggableSprite*>(syringe->getChildByTag(kPlungerTag));
    if (!plunger) {
        // Nothing to push (its picture is missing): the needle comes out and the syringe leaves.
        pullSyringeOut(syringe);
        return;
    }
    plunger->setTouchEnabled(true);
    m_tipArrow = engine::make<engine::Sprite>("tip_jiantou.png");
    if (!m_tipArrow) {
        engine::log("dog bite: missing picture tip_jiantou.png");
        // The arrow is only a hint. The plunger can already be touched, so the injection goes on
        // without it.
        return;
    }
    m_tipArrow->setAnchorPoint({0.5f, 1});
    syringe->addChild(m_tipArrow, kArrowZ);
    tipArrowAction(m_tipArrow, syringe);
}

// Glides the arrow once, and arrowGlided starts it over for as long as it exists. For a syringe of
// 100 × 400 and an arrow 50 wide, x is 100 + 30 = 130 and y runs from 120 to 200.
void DogBiteScene::tipArrowAction(engine::Node* arrow, engine::Node* syringe)
{
    if (!arrow || !syringe) return;
    const engine::Size s = syringe->getContentSize();
    const float x = s.width + kArrowX * arrow->getContentSize().width;
    arrow->stopAllActions();
    arrow->setPosition(x, kArrowFromY * s.height);
    arrow->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kArrowGlide, engine::Vec2{x, kArrowToY * s.height}),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = arrow] { self->arrowGlided(node); })));
}

void DogBiteScene::arrowGlided(engine::Node* arrow) { tipArrowAction(arrow, arrow->getParent()); }

void DogBiteScene::pushPlunger(kit::DraggableSprite* plunger)
{
    const Vec2 at = plunger->getPosition();
    // A plunger found left of or below its resting point is put back there, so the push starts no
    // lower than that.
    if (at.x < m_plungerStart.x || at.y < m_plungerStart.y) plunger->setPosition(m_plungerStart);
    // Off for good, so a second touch cannot start the push again and bring the needle out twice.
    plunger->setTouchEnabled(false);
    if (m_tipArrow) {
        // Stopped before it is removed, so that arrowGlided is not called for an arrow that has no
        // syringe any more.
        m_tipArrow->stopAllActions();
        m_tipArrow->removeFromParentAndCleanup(true);
        m_tipArrow = nullptr;
    }
    plunger->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kPlungerPush, m_plungerEnd),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = plunger] { self->actionToolNeedleOut(node); })));
}

void DogBiteScene::actionToolNeedleOut(engine::Node* plunger) { pullSyringeOut(plunger->getParent()); }

// The common end of the injection, with or without a plunger. The needle goes back to the dock
// point first, and only then does the syringe leave, which makes the plaster current.
void DogBiteScene::pullSyringeOut(engine::Node* syringe)
{
    if (!syringe) return;
    syringe->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kNeedleOutTime, armPoint(kDockPoint)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = syringe] { self->syringeOut(node); })));
}

void DogBiteScene::syringeOut(engine::Node* syringe) { actionToolMoveOutScene(nullptr, syringe); }

// The last step of the treatment, called when the plaster has slid into place. The base's part
// runs at once and does not wait for the shrinking to end.
void DogBiteScene::actionToolAllEndCallBack(engine::Node* node)
{
    removeTipCircle();
    if (node) node->runAction(engine::make<engine::ScaleTo>(kPlasterShrinkTime, kPlasterShrink));
    ToolTray::actionToolAllEndCallBack(node);
}

// ---- leaving ----

} // namespace clinic
