// The dog-bite treatment.
//
// Sections: layout and timing tables; build (arm, tool sets); drags; first set (spray, water,
// beads, tissue); second and third sets (slide-in, injection); leaving.
#include "game/clinic/WK_GouYaoZhaZhenScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/clinic/WK_DisplayScene.h"
#include "game/scenekit/SHUtilities.h"

using engine::Vec2;

namespace {

using Self = WK_GouYaoZhaZhenScene;
constexpr float W = WK_TreatmentScene::kFrameWidth, H = WK_TreatmentScene::kFrameHeight;

// ---- the arm and what lies on it (fractions of the arm picture's size A × B) ----

constexpr int kArmZ = 1;
constexpr Vec2 kWoundAt{0.27112f, 0.23297f}; // wound, bite marks, cleaned wound, bandage (lower-left corners)
// The wound pictures' size: a missing wound stands in empty with it, so the first tools still
// have their target.
constexpr engine::Size kWoundSize{220, 180};
// The mask's box is the target of the swab, the syringe and the plaster; the first tools aim at
// the wound instead.
constexpr Vec2 kMaskAt{0.558f, 0.483651f};
constexpr Vec2 kStainAt{0.50099f, 0.44278f};
// One row of the table in buildArm. The member pointer lets a single loop create every picture and
// still store the ones that later steps fade.
struct ArmPicture {
    const char* file; // "%d": the patient
    int z;
    Vec2 at;          // lower-left corner
    uint8_t opacity;
    engine::Sprite* Self::*member; // null: not kept
};
// Between the two docking depths below: a syringe docked at 5 is drawn under the mask, a plaster
// docked at 10 over it.
constexpr int kMaskZ = 6;
constexpr Vec2 kTipCircleAt{0.55f, 0.375f};
constexpr Vec2 kTipCircleThirdSet{0.6719f, 0.55041f};

// Where the syringe and the plaster slide once docked, and where the needle goes in.
constexpr Vec2 kDockPoint{0.64833f, 0.535422f};
// On an arm of 1000 × 800 the needle travels from the dock point (648.3, 428.3) to (723.0, 474.1),
// and back again when it is pulled out.
constexpr Vec2 kNeedleIn{0.72299f, 0.592643f};
constexpr int kSyringeDockZ = 5, kPlasterDockZ = 10;

// ---- tools (homes: x = xW·W + xw·w, y = yd·d) ----

const WK_TrayToolSpec kTissueBox{.tag = Self::kTissueBoxTag, .picture = "tool_chouzhi.png",
                                 .home = {0.5f, 0.5f, 0.7f}, .plainSprite = true};
// The one draggable tool whose touches are on from the start: it never slides in, and the others
// get theirs from actionToolMoveInSceneCallBack.
const WK_TrayToolSpec kSpray{.tag = Self::kSprayTag, .picture = "tool_penshui.png", .anchor = {1, 1},
                             .home = {0, 0.5f, 1}, .touchesOn = true, .wholeAboveBottom = true};
// Shares its picture with the swab tweezers of the third set, so only the tag tells the two apart
// in the drag callbacks.
const WK_TrayToolSpec kCleanTweezers{.tag = Self::kCleanTweezersTag, .picture = "tool_niezi.png", .anchor = {1, 1},
                                     .home = {0.45f, 0, 1.2f}, .offstage = true};
const WK_TrayToolSpec kBandageRoll{.tag = Self::kBandageRollTag, .picture = "tool_bengdai.png",
                                   .home = {0.7f, 0, 0.8f}, .offstage = true};
const WK_TrayToolSpec kSwabTweezers{.tag = Self::kSwabTweezersTag, .picture = "tool_niezi.png", .anchor = {1, 1},
                                    .home = {0.35f, 0, 1.2f}, .offstage = true};
// With W = 640 and a picture 100 wide, the home x is 0.55·640 + 1·100 = 452. The low end of the
// pulse equals the resting scale of 0.7.
const WK_TrayToolSpec kSyringe{.tag = Self::kSyringeTag, .picture = "tool_zhenguan1.png", .anchor = {0.5f, 1},
                               .home = {0.55f, 1, 1.55f}, .rotation = 45, .scale = 0.7f, .offstage = true,
                               .pulseHigh = 0.75f, .pulseLow = 0.7f};
const WK_TrayToolSpec kPlaster{.tag = Self::kPlasterTag, .picture = "tool_chuangketie.png",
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
    // Also the point actionShuiZhu puts the bead back to before each round.
    Vec2 at;        // fraction of A × B
    float fadeIn;   // s
    float drop;     // × B, downwards
    float dropTime; // s
};
// One round lasts the fade in, the drop and the 0.1 s fade out: 1.1 s, 0.9 s and 0.75 s for the
// three beads, so they drift out of step.
constexpr Bead kBeads[Self::kBeadCount] = {
    {{0.46f, 0.35f}, 0.5f, 0.2f, 0.5f},
    {{0.55f, 0.45f}, 0.4f, 0.15f, 0.4f},
    {{0.5f, 0.33f}, 0.35f, 0.1f, 0.3f},
};
// Above the other pictures laid on the arm, whose depths go up to 10.
constexpr int kBeadZ = 11;
constexpr Vec2 kBeadWipedScale{0, 0.1f};
constexpr int kTissueZ = 5;
// The tissue goes back into the box at (0.5·W + 0.5·k, 0.7·d), or off the left edge at (−0.6·k, d).
constexpr float kTissueBackY = 0.7f, kTissueOffX = -0.6f;

// ---- timing (seconds) ----
constexpr float kWashTime = 2, kCleanTime = 2;
constexpr WK_DabEffect kStainFade{160, 2};
constexpr float kBeadFadeIn = 0.5f, kBeadWipe = 0.5f, kBeadFadeOut = 0.1f;
constexpr float kTissueOut = 0.3f;
constexpr float kSlideIn = 0.5f;
constexpr float kBandageFadeIn = 0.5f;
// The docking slide and the needle's way in add up to 1.2 s, during which the plunger does not
// answer touches yet.
constexpr float kDockSlide = 0.2f, kNeedleInTime = 1, kArrowGlide = 0.5f, kPlungerPush = 0.8f, kNeedleOutTime = 0.4f;
constexpr float kPlasterShrinkTime = 0.4f, kPlasterShrink = 0.5f;

// Rectangles that have no area hit nothing (a missing picture's box is empty).
// The window's top edge as a y in `node`'s space (H when there is no parent to convert through).
float windowTopIn(const engine::Node* node)
{
    // checkToolMoveIsOutScope passes the tool's parent, which may be null.
    if (!node) return H;
    const float windowHeight = engine::Director::getInstance()->getWinSize().height;
    // Converting through the node accounts for any shift of its space against the window, so on a
    // tall screen the result can lie above H.
    return node->convertToNodeSpace(Vec2(0, windowHeight)).y;
}

bool hits(const engine::Rect& box, Vec2 p)
{
    // The size test comes first, so an empty rectangle, such as woundBox() gives without a wound,
    // answers false whatever containsPoint makes of points on an edge.
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}

void pause(engine::Node* node)
{
    // Holds a running fade where it is. Null is accepted because the node may be a picture that
    // could not be loaded.
    if (node) node->pauseSchedulerAndActions();
}

void resume(engine::Node* node)
{
    // Lets a held fade run on for the time it has left; a node that was not paused simply
    // continues.
    if (node) node->resumeSchedulerAndActions();
}

} // namespace

// ---- build ----

engine::Scene* WK_GouYaoZhaZhenScene::scene() { return buildScene<WK_GouYaoZhaZhenScene>("bg_gebo_2.png"); }

WK_GouYaoZhaZhenScene* WK_GouYaoZhaZhenScene::create() { return initOrDelete(new WK_GouYaoZhaZhenScene()); }

bool WK_GouYaoZhaZhenScene::init()
{
    if (!initTreatmentScene({.deskZ = 0})) return false;
    // These are the layer's own touches, needed only to take and move the tissue. They are turned
    // off again once the second tool set is created.
    setTouchEnabled(true);
    m_obWaterBeads.clear();
    m_pTissue = nullptr;
    m_bTissueHeld = m_bTissueBoxLeaving = false;
    // -1 means that no spray sound is known to be playing; stopWater relies on it.
    m_nSpraySound = -1;
    buildArm();
    createFirstToolSets();
    return true;
}

void WK_GouYaoZhaZhenScene::buildArm()
{
    m_pArm = engine::Sprite::create(patientPicture("character_%d_arm.png"));
    if (!m_pArm) {
        engine::log("dog bite: missing picture %s", patientPicture("character_%d_arm.png").c_str());
        return;
    }
    // Anchored by its upper right corner, so the arm hangs from the frame's corner whatever the
    // size of the patient's picture.
    m_pArm->setAnchorPoint({1, 1});
    m_pArm->setPosition(W, H);
    m_pPatientLayer->addChild(m_pArm, kArmZ);
    // On a window wider than the frame (3:4) the sleeve still runs off the window's right edge.
    SHUtilities::moveToWindowRight(m_pArm);
    // Tool points are compared with bounding boxes of the arm's children, so both have to be in
    // the arm's space.
    setPart(m_pArm);

    // Pictures that start at opacity 0 are revealed by later steps: the cleaned wound by the first
    // tweezers, the bandage by the roll, the two stains by the swab. The wound starts opaque and
    // is washed away.
    const ArmPicture pictures[] = {
        {"character_%d_arm_mask.png", kMaskZ, kMaskAt, 255, &Self::m_pTargetMask},
        {"character_%d_shangkou.png", 2, kWoundAt, 255, &Self::m_pWound},
        {"gouyao_shangkou_yy.png", 2, kWoundAt, 255, nullptr},
        {"gouyao_shangkou.png", 3, kWoundAt, 0, &Self::m_pCleanedWound},
        {"character_%d_bengdai.png", 4, kWoundAt, 0, &Self::m_pBandage},
        {"zys_gb_3.png", 7, kStainAt, 0, &Self::m_pStain1},
        {"zys_gb_4.png", 3, kStainAt, 0, &Self::m_pStain2},
    };
    for (const ArmPicture& picture : pictures) {
        engine::Sprite* sprite = addArmPicture(patientPicture(picture.file), picture.z, picture.at);
        if (sprite) sprite->setOpacity(picture.opacity);
        // A missing picture stores null here, which is why the later steps check these members or
        // go through pause and resume.
        if (picture.member) this->*picture.member = sprite;
    }
    if (!m_pWound) {
        m_pWound = engine::Sprite::create();
        m_pWound->setContentSize(kWoundSize);
        m_pWound->setAnchorPoint({0, 0});
        m_pWound->setPosition(armPoint(kWoundAt));
        m_pArm->addChild(m_pWound, 2);
    }
    createTipCircle(armPoint(kTipCircleAt));
}

// Places a picture on the arm by its lower left corner, given as a fraction of the arm's size.
// Needs m_pArm to exist; buildArm returns early without it. A missing file is logged and gives
// null.
engine::Sprite* WK_GouYaoZhaZhenScene::addArmPicture(const std::string& file, int z, const Vec2& fraction)
{
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        engine::log("dog bite: missing picture %s", file.c_str());
        return nullptr;
    }
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(armPoint(fraction));
    m_pArm->addChild(sprite, z);
    return sprite;
}

// Turns a fraction of the arm picture into a point in the arm's own space. On an arm of 1000 ×
// 800, kWoundAt gives about (271.1, 186.4). The result suits only children of the arm, so a tool
// must be docked there before it is moved to such a point.
Vec2 WK_GouYaoZhaZhenScene::armPoint(const Vec2& fraction) const
{
    const engine::Size arm = SHUtilities::sizeOf(m_pArm);
    return {fraction.x * arm.width, fraction.y * arm.height};
}

engine::Vec2 WK_GouYaoZhaZhenScene::standInTarget(const engine::Node* tool) const
{
    const int tag = tool ? tool->getTag() : 0;
    // These three tools work on the wound, so their target is the middle of its box; the rest keep
    // the base class's choice.
    if (tag != kSprayTag && tag != kCleanTweezersTag && tag != kBandageRollTag) return WK_TreatmentToolTray::standInTarget(tool);
    const engine::Rect box = woundBox();
    return {box.getMidX(), box.getMidY()};
}

// In the arm's space, as the wound is the arm's child. Its box stays valid after the wash, since
// the fade changes the opacity and not the size.
engine::Rect WK_GouYaoZhaZhenScene::woundBox() const { return m_pWound ? m_pWound->boundingBox() : engine::Rect(); }

void WK_GouYaoZhaZhenScene::createFirstToolSets()
{
    m_pTissueBox = static_cast<engine::Sprite*>(createTrayTool(kTissueBox));
    // The cast also skips a null result or a node of another type, which then keeps no special
    // grab area.
    if (auto* spray = dynamic_cast<JXTouchableSprite*>(createTrayTool(kSpray))) {
        const engine::Size size = spray->getContentSize();
        // For a picture of 1000 × 400 this is the rectangle from x = 630, 370 wide and 400 high,
        // in the picture's own space.
        spray->setRect({kSprayGrabArea.origin.x * size.width, kSprayGrabArea.origin.y * size.height,
                        kSprayGrabArea.size.width * size.width, kSprayGrabArea.size.height * size.height});
    }
    makeToolCurrent(kSprayTag);
}

void WK_GouYaoZhaZhenScene::createSecondToolSets()
{
    engine::Node* tweezers = createTrayTool(kCleanTweezers);
    engine::Node* roll = createTrayTool(kBandageRoll);
    // The wash left this flag set. Without the reset, the tweezers would only resume a fade on the
    // cleaned wound that was never started.
    m_bEffectStarted = false;
    actionToolMoveInScene(tweezers);
    actionToolMoveInScene(roll);
}

// Brings in the swab, the syringe and the plaster together, though they are used one after
// another. The plunger is built into the syringe here and stays deaf to touches until the needle
// is in.
void WK_GouYaoZhaZhenScene::createThirdToolSets()
{
    setTouchEnabled(false);
    engine::Node* tweezers = createTrayTool(kSwabTweezers);
    engine::Node* syringe = createTrayTool(kSyringe);
    engine::Node* plaster = createTrayTool(kPlaster);
    // A syringe that stands in for its missing picture has no plunger: its needle comes out at once.
    if (syringe && !isStandIn(syringe)) {
        const engine::Size size = syringe->getContentSize();
        // Kept for pushPlunger, in the syringe's own space: a syringe of 200 × 600 gives a start
        // of (100, 180) and an end of (100, 300).
        m_obPlungerStart = Vec2(kPlungerStart.x * size.width, kPlungerStart.y * size.height);
        m_obPlungerEnd = Vec2(kPlungerEnd.x * size.width, kPlungerEnd.y * size.height);
        if (JXTouchableSprite* plunger = JXTouchableSprite::spriteWithFileName("tool_zhenguan2.png")) {
            plunger->setPosition(m_obPlungerStart);
            plunger->setTag(kPlungerTag);
            plunger->setDelegate(this);
            // A push before the needle is in would start pulling the syringe out too early;
            // actionToolZhaZhenCallBack turns the touches on.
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

// Shifts the tool left by one frame width, so it has to start exactly that far to the right of its
// home. Null is ignored, so a tool that could not be created needs no check by the caller.
void WK_GouYaoZhaZhenScene::actionToolMoveInScene(engine::Node* tool)
{
    if (!tool) return;
    tool->runAction(engine::Sequence::create(
        engine::MoveBy::create(kSlideIn, {-W, 0}),
        engine::CallFuncN::create(this, callfuncN_selector(WK_GouYaoZhaZhenScene::actionToolMoveInSceneCallBack))));
}

void WK_GouYaoZhaZhenScene::actionToolMoveInSceneCallBack(engine::Node* tool)
{
    // Only now, as a drag during the slide would stop the action and leave this callback uncalled.
    if (auto* touchable = dynamic_cast<JXTouchableSprite*>(tool)) touchable->setTouchEnabled(true);
    // Only the first tool of each set makes itself current. The roll waits for the tweezers to be
    // released, the syringe and the plaster for toolDidLeaveScene.
    switch (tool->getTag()) {
    case kCleanTweezersTag: makeToolCurrent(kCleanTweezersTag); break;
    case kSwabTweezersTag:
        setTipCircleOpacity(0);
        // Moved while hidden; didStartMovingSprite shows the circle when a tool of the third set
        // is picked up in its turn.
        if (m_pTipCircle) m_pTipCircle->setPosition(armPoint(kTipCircleThirdSet));
        // A target that stands in for the missing mask goes where the circle points.
        if (m_pTargetMask && !m_pTargetMask->getTexture()) m_pTargetMask->setPosition(armPoint(kTipCircleThirdSet));
        makeToolCurrent(kSwabTweezersTag);
        break;
    default: break;
    }
}

// ---- drags ----

void WK_GouYaoZhaZhenScene::didStartMovingSprite(JXTouchableSprite* tool)
{
    // The tissue follows the finger through the layer's own touches; its own drags mean nothing.
    if (tool->getTag() == kTissueTag) return;
    // Takes the tool out of whatever motion it is in, such as a glide home, so that the action and
    // the finger do not both move it.
    tool->stopAllActions();
    // Stays true until the tool reaches its target, so a release before that counts as a miss.
    m_bFreshDrag = true;
    if (tool->getTag() == kPlungerTag) {
        // Touching the plunger is enough: the push runs by itself and does not follow the finger.
        pushPlunger(tool);
        return;
    }
    // The tip circle shows only in the third set.
    const int tag = tool->getTag();
    if (tag == m_nCurrentTool && (tag == kSwabTweezersTag || tag == kSyringeTag || tag == kPlasterTag))
        setTipCircleOpacity(255);
}

// Keeps the spray bottle inside its box; other tools are not limited here. For a picture 1000
// wide, x is held between 400 and 1000.
void WK_GouYaoZhaZhenScene::checkToolMoveIsOutScope(engine::Node* tool)
{
    if (tool->getTag() != kSprayTag) return;
    const float w = tool->getContentSize().width;
    const float d = getDeskHeight();
    Vec2 p = tool->getPosition();
    if (p.x > w) p.x = w;
    if (p.x < kSprayMinX * w) p.x = kSprayMinX * w;
    if (p.y < d) p.y = d;
    // With H = 960 the limit lies 96 below the window's top, measured in the parent's space.
    const float top = windowTopIn(tool->getParent()) - (1 - kSprayMaxTop) * H;
    // Applied after the lower limit, so the top wins if the two should ever cross.
    if (p.y > top) p.y = top;
    tool->setPosition(p);
}

// Applies the effect of the tool while it is dragged; p is its working point in the arm's space.
// It runs again for each move, so every effect must either start only once or be harmless to
// repeat.
void WK_GouYaoZhaZhenScene::moveCurrentTool(JXTouchableSprite* tool, const Vec2& p)
{
    switch (tool->getTag()) {
    case kSprayTag: moveSpray(tool, p); break;
    case kCleanTweezersTag: {
        const engine::Rect box = woundBox();
        // Only an inner part of the wound's box counts for the tweezers, while the spray and the
        // roll use the whole box.
        if (hits(innerRect(box, 0.2f, 0.15f, 0.6f, 0.7f), p)) {
            m_bFreshDrag = false;
            setTipCircleOpacity(0);
            if (m_bEffectStarted) {
                resume(m_pCleanedWound);
            } else {
                // The flag keeps later moves from adding another two-second fade; they only resume
                // the first one.
                m_bEffectStarted = true;
                if (m_pCleanedWound) m_pCleanedWound->runAction(engine::FadeTo::create(kCleanTime, 255));
            }
        } else {
            // Cleaning advances only while the tweezers are on the wound; the fade keeps the
            // opacity it has reached.
            pause(m_pCleanedWound);
        }
        break;
    }
    case kBandageRollTag:
        if (hits(woundBox(), p)) {
            setTipCircleOpacity(0);
            // A faint preview while the roll is over the wound. It is set directly, so leaving the
            // wound can take it back at once.
            if (m_pBandage) m_pBandage->setOpacity(100);
        } else if (m_pBandage) {
            m_pBandage->setOpacity(0);
        }
        break;
    case kSwabTweezersTag:
        // Called for misses as well, since the dab needs to know when the swab has left the
        // target.
        applyDabPattern(hits(innerRect(getTargetMaskBox(), 0.1f, 0.1f, 0.9f, 0.9f), p), {m_pStain1, m_pStain2},
                        kStainFade);
        break;
    case kSyringeTag:
        // Reaching the target is enough: the syringe docks during the drag, without waiting for
        // the release.
        if (hits(innerRect(getTargetMaskBox(), 0.1f, 0.1f, 0.9f, 0.9f), p)) {
            setTipCircleOpacity(0);
            dockAndSlide(tool, kSyringeDockZ, callfuncN_selector(WK_GouYaoZhaZhenScene::actionToolZhaZhen));
        }
        break;
    case kPlasterTag:
        if (hits(innerRect(getTargetMaskBox(), 0.1f, 0.1f, 0.9f, 0.9f), p)) {
            setTipCircleOpacity(0);
            dockAndSlide(tool, kPlasterDockZ, callfuncN_selector(WK_GouYaoZhaZhenScene::actionToolAllEndCallBack));
        }
        break;
    default: break;
    }
}

// Fastens a tool to the arm, slides it to the dock point and then calls the given step. The dock
// point is in the arm's space, so docking must come before the move.
void WK_GouYaoZhaZhenScene::dockAndSlide(JXTouchableSprite* tool, int z, engine::SEL_CallFuncN then)
{
    // Without this, letting go of the docked tool would send it home in the middle of its slide.
    m_bFreshDrag = false;
    dockTool(tool, m_pArm, z);
    tool->runAction(engine::Sequence::create(engine::MoveTo::create(kDockSlide, armPoint(kDockPoint)),
                                             engine::CallFuncN::create(this, then)));
}

void WK_GouYaoZhaZhenScene::didEndMovingSprite(JXTouchableSprite* tool)
{
    const int tag = tool->getTag();
    if (tag == kTissueTag) return;
    // Read before the tool is moved or removed below.
    const Vec2 p = toolPositionInPart(tool);
    // The bandage roll never clears fresh drag: dropping it decides alone.
    if (tag == kBandageRollTag) {
        // Both are required: a roll dropped on the wound out of turn goes home like a missed one.
        if (hits(woundBox(), p) && m_nCurrentTool == kBandageRollTag) {
            setTipCircleOpacity(0);
            if (m_pBandage)
                m_pBandage->runAction(engine::Sequence::create(
                    engine::FadeTo::create(kBandageFadeIn, 255),
                    engine::CallFunc::create(this, callfunc_selector(WK_GouYaoZhaZhenScene::createThirdToolSets))));
            else
                createThirdToolSets();
            removeTool(tool);
        } else {
            if (m_pBandage) m_pBandage->setOpacity(0);
            actionToolReturnHome(tool);
        }
        return;
    }
    // The tool never reached its target during this drag, so the step is not done and the tool
    // goes home. A plunger also arrives here with the flag set and falls through to the default.
    if (m_bFreshDrag) {
        switch (tag) {
        case kSprayTag:
        case kCleanTweezersTag: actionToolReturnHome(tool); break;
        case kSwabTweezersTag:
        case kSyringeTag:
            setTipCircleOpacity(0);
            actionToolReturnHome(tool);
            break;
        case kPlasterTag:
            if (tag == m_nCurrentTool) setTipCircleOpacity(0);
            actionToolReturnHome(tool);
            break;
        default: break;
        }
        return;
    }
    // The target was reached at some time during the drag, so the step counts as done wherever the
    // tool is dropped. The docked syringe and plaster need nothing here, as their own actions
    // carry them on.
    switch (tag) {
    case kSprayTag: endSprayOnWound(tool); break;
    case kCleanTweezersTag:
        setTipCircleOpacity(0);
        m_bEffectStarted = false;
        // The fade may be on hold if the tweezers left the wound before the release. Resuming lets
        // it finish by itself, so even a short touch ends with a fully cleaned wound.
        resume(m_pCleanedWound);
        makeToolCurrent(kBandageRollTag);
        actionToolMoveOutScene(nullptr, tool);
        break;
    case kSwabTweezersTag: finishSwab(tool, {m_pStain1, m_pStain2}); break;
    default: break;
    }
}

// Moves the chain on once a tool has gone: the tissue box brings the second set, the swab hands
// over to the syringe, and the syringe to the plaster. The spray and the first tweezers need no
// case, as their successors are made current on release.
void WK_GouYaoZhaZhenScene::toolDidLeaveScene(engine::Node* tool)
{
    switch (tool->getTag()) {
    case kTissueBoxTag:
        // ccTouchesBegan tests this pointer before it reads the box, so it must not outlive the
        // box's stay in the scene.
        m_pTissueBox = nullptr;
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

void WK_GouYaoZhaZhenScene::moveSpray(JXTouchableSprite* spray, const Vec2& p)
{
    if (!hits(woundBox(), p)) {
        // Runs on every move outside the wound, so stopWater has to cope with water that is
        // already off.
        stopWater();
        pause(m_pWound);
        return;
    }
    m_bFreshDrag = false;
    setTipCircleOpacity(0);
    // An effect that took itself out of the tree is gone: a new one starts.
    if (m_pWaterEffect && !m_pWaterEffect->getParent()) m_pWaterEffect.reset();
    if (!m_pWaterEffect) startWater(spray);
    if (m_bEffectStarted) {
        resume(m_pWound);
    } else {
        m_bEffectStarted = true;
        // Started once and then only paused and resumed: two seconds of spraying in total wash the
        // wound away, however often the bottle leaves it.
        if (m_pWound) m_pWound->runAction(engine::FadeTo::create(kWashTime, 0));
    }
}

// Hangs the water on the bottle so that it moves along, and starts the sound. For a bottle picture
// of 400 × 300 the nozzle is at (396, 292.5).
void WK_GouYaoZhaZhenScene::startWater(JXTouchableSprite* spray)
{
    engine::Node* water = nullptr;
    if (engine::ParticleSystem* particles = engine::ParticleSystem::create("water.plist")) {
        // The effect may therefore leave the tree by itself, which moveSpray detects by its
        // missing parent.
        particles->setAutoRemoveOnFinish(true);
        water = particles;
    } else {
        // Without its description the water still runs (sound and wash), unseen.
        engine::log("dog bite: water.plist could not be loaded");
        water = engine::Node::create();
    }
    const engine::Size size = spray->getContentSize();
    water->setScale(kWaterScale);
    water->setRotation(kWaterRotation);
    water->setPosition(kWaterAt.x * size.width, kWaterAt.y * size.height);
    spray->addChild(water, kWaterZ);
    // The member has to keep the node alive after it has left the tree, because its parent is
    // still asked for then.
    m_pWaterEffect.reset(water);
    // The timer first fires after a full interval, so the first sound is started directly.
    playPenshuiSound();
    schedule(schedule_selector(WK_GouYaoZhaZhenScene::playPenshuiSound), kSpraySoundInterval);
}

void WK_GouYaoZhaZhenScene::stopWater()
{
    if (m_pWaterEffect && m_pWaterEffect->getParent()) m_pWaterEffect->removeFromParentAndCleanup(true);
    m_pWaterEffect.reset();
    // The timer goes first, so that no new sound follows the one stopped below.
    stopPenshuiSound();
    if (m_nSpraySound != -1) {
        engine::AudioEngine::getInstance()->stopEffect(static_cast<unsigned>(m_nSpraySound));
        m_nSpraySound = -1;
    }
}

void WK_GouYaoZhaZhenScene::playPenshuiSound(float)
{
    // Only the latest id is kept, so that is the sound stopWater can cut off.
    m_nSpraySound = static_cast<int32_t>(engine::AudioEngine::getInstance()->playEffect("shui.mp3"));
}

void WK_GouYaoZhaZhenScene::stopPenshuiSound() { unschedule(schedule_selector(WK_GouYaoZhaZhenScene::playPenshuiSound)); }

void WK_GouYaoZhaZhenScene::endSprayOnWound(JXTouchableSprite* spray)
{
    setTipCircleOpacity(0);
    stopWater();
    // The beads are made once; the later tissue code works on this same list.
    if (m_obWaterBeads.empty()) createShuiZhuArray();
    // The wash may have been paused outside the wound. If it ran for 0.5 s, the remaining 1.5 s
    // now play out without the bottle.
    resume(m_pWound);
    actionToolMoveOutScene(nullptr, spray);
    // All beads use the same picture, so the first one answers for the list.
    const bool beadsSeen = !m_obWaterBeads.empty() && m_obWaterBeads.front()->getTexture();
    if (!m_pTissueBox || !beadsSeen) {
        // No box to take a tissue from, or no beads to see: the second set comes at once.
        setTouchEnabled(false);
        createSecondToolSets();
        return;
    }
    makeToolCurrent(kTissueBoxTag);
}

// Creates the beads unseen and fades them in at their starting points. Without the arm the list
// stays empty, which endSprayOnWound takes as a reason to skip the tissue.
void WK_GouYaoZhaZhenScene::createShuiZhuArray()
{
    if (!m_pArm) return;
    const std::string file = patientPicture("character_%d_hanzhu.png");
    for (int i = 0; i < kBeadCount; ++i) {
        engine::Sprite* bead = engine::Sprite::create(file);
        if (!bead) {
            // Unseen, but it still takes the wipe that finishes the step.
            engine::log("dog bite: missing picture %s", file.c_str());
            bead = engine::Sprite::create();
        }
        bead->setPosition(armPoint(kBeads[i].at));
        // The tag carries the bead's index, which actionShuiZhu uses to find its row in kBeads.
        bead->setTag(kFirstBeadTag + i);
        bead->setOpacity(0);
        m_pArm->addChild(bead, kBeadZ);
        m_obWaterBeads.emplace_back(bead);
        bead->runAction(engine::FadeIn::create(kBeadFadeIn));
    }
}

// Plays one round for a bead (fade in, drop, fade out) and names itself as the last action, so the
// rounds repeat until stopAllActions is called on the bead. On an arm 800 high the first bead
// drops by 0.2·800 = 160.
void WK_GouYaoZhaZhenScene::actionShuiZhu(engine::Node* bead)
{
    bead->setOpacity(0);
    bead->stopAllActions();
    const int index = bead->getTag() - kFirstBeadTag;
    if (index < 0 || index >= kBeadCount) return;
    const Bead& spec = kBeads[index];
    const float B = SHUtilities::sizeOf(m_pArm).height;
    // The drop is relative, so without this each round would begin where the last one ended.
    bead->setPosition(armPoint(spec.at));
    bead->runAction(engine::Sequence::create(
        engine::FadeIn::create(spec.fadeIn), engine::MoveBy::create(spec.dropTime, {0, -spec.drop * B}),
        engine::FadeOut::create(kBeadFadeOut),
        engine::CallFuncN::create(this, callfuncN_selector(WK_GouYaoZhaZhenScene::actionShuiZhu))));
}

// ---- first set: the tissue ----

void WK_GouYaoZhaZhenScene::ccTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    // A tissue is taken only in its own step, one at a time, and not once the box is on its way
    // out.
    if (m_nCurrentTool != kTissueBoxTag || m_pTissue || !m_pTissueBox || m_bTissueBoxLeaving) return;
    engine::Touch* taker = nullptr;
    for (engine::Touch* touch : touches)
        if (!taker && m_pTissueBox->boundingBox().containsPoint(inToolLayer(touch))) taker = touch;
    if (!taker) return;
    m_pTissue = JXTouchableSprite::spriteWithFileName("tool_zhijin.png");
    if (!m_pTissue) {
        // No tissue to wipe with: the touch on the box ends the step, as a wipe would.
        engine::log("dog bite: missing picture tool_zhijin.png");
        for (const engine::RefPtr<engine::Sprite>& bead : m_obWaterBeads) {
            bead->stopAllActions();
            bead->setOpacity(0);
        }
        // Set before the box starts moving, since it could still be touched while it leaves and
        // would be sent off twice.
        m_bTissueBoxLeaving = true;
        actionToolMoveOutScene(nullptr, m_pTissueBox);
        return;
    }
    m_pToolLayer->addChild(m_pTissue, kTissueZ);
    // It moves with the finger that took it (these touches); its own would let another finger drag it.
    m_pTissue->setTouchEnabled(false);
    m_pTissue->setDelegate(this);
    m_pTissue->setTag(kTissueTag);
    m_pTissue->setPosition(m_pTissueBox->getPosition());
    m_bTissueHeld = true;
    // Remembers which finger took the tissue, so the moves and releases of others are ignored.
    m_pTissueTouch = taker;
    m_bFreshDrag = true;
    m_pTissueBox->stopAllActions();
}

// The tissue and its box are children of the tool layer, so touches are brought into that space
// before they are compared with their boxes.
Vec2 WK_GouYaoZhaZhenScene::inToolLayer(const engine::Touch* touch) const
{
    return m_pToolLayer->convertToNodeSpace(engine::Director::getInstance()->convertToGL(touch->getLocationInView()));
}

const engine::Touch* WK_GouYaoZhaZhenScene::tissueTouchIn(const engine::TouchSet& touches) const
{
    for (const engine::Touch* touch : touches)
        if (m_pTissueTouch == touch) return touch;
    return nullptr;
}

void WK_GouYaoZhaZhenScene::ccTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (!m_pTissue || !m_bTissueHeld) return;
    const engine::Touch* touch = tissueTouchIn(touches);
    if (!touch) return;
    const Vec2 p = inToolLayer(touch);
    // A finger that jumps out of the tissue's box between two moves does not pull it along; the
    // tissue waits until the finger is on it again.
    if (!m_pTissue->boundingBox().containsPoint(p)) return;
    m_pTissue->setPosition(p);
    // Read after the move, so the beads are tested against the tissue's new place.
    const engine::Rect tissue = m_pTissue->boundingBox();
    for (const engine::RefPtr<engine::Sprite>& bead : m_obWaterBeads) {
        if (!bead->getParent()) continue;
        // The bead lives in the arm's space and the tissue in the tool layer's, so the point goes
        // through world space.
        const Vec2 at = m_pToolLayer->convertToNodeSpace(bead->getParent()->convertToWorldSpace(bead->getPosition()));
        if (!tissue.containsPoint(at) || bead->getOpacity() == 0) continue;
        setTipCircleOpacity(0);
        // One wiped bead is enough for the release to finish the step.
        m_bFreshDrag = false;
        // Ends the fade in, the trickle or an earlier wipe, so that only the new wipe acts on the
        // bead.
        bead->stopAllActions();
        bead->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeOut::create(kBeadWipe),
                                  engine::ScaleTo::create(kBeadWipe, kBeadWipedScale.x, kBeadWipedScale.y)),
            engine::CallFuncN::create(this, callfuncN_selector(WK_GouYaoZhaZhenScene::actionShuiZhu))));
    }
}

void WK_GouYaoZhaZhenScene::ccTouchesEnded(const engine::TouchSet& touches, engine::Event*)
{
    if (tissueTouchIn(touches)) releaseTissue();
}

void WK_GouYaoZhaZhenScene::ccTouchesCancelled(const engine::TouchSet& touches, engine::Event*)
{
    // A cancelled touch must also let go, or the tissue would stay held and no other could be
    // taken.
    if (tissueTouchIn(touches)) releaseTissue();
}

// Ends the tissue's drag. If no bead was wiped it returns to the box, which can then be used
// again; otherwise all beads vanish, wiped or not, and both tissue and box leave.
void WK_GouYaoZhaZhenScene::releaseTissue()
{
    if (!m_pTissue || !m_bTissueHeld) return;
    m_bTissueHeld = false;
    m_pTissueTouch.reset();
    // Its own touches would let a second finger stop it on its way.
    m_pTissue->setTouchEnabled(false);
    const float k = SHUtilities::sizeOf(m_pTissueBox).width;
    const float d = getDeskHeight();
    if (m_bFreshDrag) {
        // With W = 640, a box 100 wide and a desk height of 200, this is (370, 140).
        sendTissue({0.5f * W + 0.5f * k, kTissueBackY * d});
        return;
    }
    for (const engine::RefPtr<engine::Sprite>& bead : m_obWaterBeads) {
        bead->stopAllActions();
        bead->setOpacity(0);
    }
    sendTissue({kTissueOffX * k, d});
    m_bTissueBoxLeaving = true;
    actionToolMoveOutScene(nullptr, m_pTissueBox);
}

void WK_GouYaoZhaZhenScene::sendTissue(const Vec2& to)
{
    // Fading and moving take the same 0.3 s. m_pTissue stays set until the removal at the end, so
    // no second tissue can be taken meanwhile.
    m_pTissue->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(kTissueOut), engine::MoveTo::create(kTissueOut, to)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_GouYaoZhaZhenScene::actionToolRemove))));
}

void WK_GouYaoZhaZhenScene::actionToolRemove(engine::Node* node)
{
    if (!node) return;
    // Decided before the removal, after which the node may no longer exist.
    const bool tissue = node->getTag() == kTissueTag && node == m_pTissue;
    node->removeFromParentAndCleanup(true);
    if (tissue) {
        // Clearing the pointer is what allows ccTouchesBegan to take a new tissue after a miss.
        m_pTissue = nullptr;
        m_bTissueHeld = false;
        m_pTissueTouch.reset();
    }
}

// ---- third set: the injection ----

void WK_GouYaoZhaZhenScene::actionToolZhaZhen(engine::Node* syringe)
{
    syringe->runAction(engine::Sequence::create(
        engine::MoveTo::create(kNeedleInTime, armPoint(kNeedleIn)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_GouYaoZhaZhenScene::actionToolZhaZhenCallBack))));
}

void WK_GouYaoZhaZhenScene::actionToolZhaZhenCallBack(engine::Node* syringe)
{
    // From here on the player should reach the plunger, not drag the syringe away from the arm.
    if (auto* touchable = dynamic_cast<JXTouchableSprite*>(syringe)) touchable->setTouchEnabled(false);
    auto* plunger = dynamic_cast<JXTouchableSprite*>(syringe->getChildByTag(kPlungerTag));
    if (!plunger) {
        // Nothing to push (its picture is missing): the needle comes out and the syringe leaves.
        pullSyringeOut(syringe);
        return;
    }
    // Turned on before the arrow is loaded, so a missing arrow costs only the hint and the push
    // still works.
    plunger->setTouchEnabled(true);
    m_pTipArrow = engine::Sprite::create("tip_jiantou.png");
    if (!m_pTipArrow) {
        engine::log("dog bite: missing picture tip_jiantou.png");
        return;
    }
    m_pTipArrow->setAnchorPoint({0.5f, 1});
    syringe->addChild(m_pTipArrow, kArrowZ);
    tipJianTouTipAction(m_pTipArrow, syringe);
}

// Places the arrow beside the syringe and lets it glide upwards once; arrowGlided then calls this
// again. With a syringe of 200 × 600 and an arrow 50 wide, x is 230 and y runs from 180 to 300,
// the same rise as the plunger's.
void WK_GouYaoZhaZhenScene::tipJianTouTipAction(engine::Node* arrow, engine::Node* syringe)
{
    if (!arrow || !syringe) return;
    const engine::Size s = syringe->getContentSize();
    const float x = s.width + kArrowX * arrow->getContentSize().width;
    arrow->stopAllActions();
    arrow->setPosition(x, kArrowFromY * s.height);
    arrow->runAction(engine::Sequence::create(
        engine::MoveTo::create(kArrowGlide, {x, kArrowToY * s.height}),
        engine::CallFuncN::create(this, callfuncN_selector(WK_GouYaoZhaZhenScene::arrowGlided))));
}

// The arrow's parent is the syringe it was added to. The loop lasts until pushPlunger stops and
// removes the arrow.
void WK_GouYaoZhaZhenScene::arrowGlided(engine::Node* arrow) { tipJianTouTipAction(arrow, arrow->getParent()); }

void WK_GouYaoZhaZhenScene::pushPlunger(JXTouchableSprite* plunger)
{
    const Vec2 at = plunger->getPosition();
    // A plunger left of or below its resting point is put back first, so the push does not start
    // from outside its path.
    if (at.x < m_obPlungerStart.x || at.y < m_obPlungerStart.y) plunger->setPosition(m_obPlungerStart);
    // One push only: a second touch would stop the action whose end pulls the needle out.
    plunger->setTouchEnabled(false);
    if (m_pTipArrow) {
        m_pTipArrow->stopAllActions();
        m_pTipArrow->removeFromParentAndCleanup(true);
        m_pTipArrow = nullptr;
    }
    plunger->runAction(engine::Sequence::create(
        engine::MoveTo::create(kPlungerPush, m_obPlungerEnd),
        engine::CallFuncN::create(this, callfuncN_selector(WK_GouYaoZhaZhenScene::actionToolBaZhen))));
}

void WK_GouYaoZhaZhenScene::actionToolBaZhen(engine::Node* plunger) { pullSyringeOut(plunger->getParent()); }

// Draws the needle back to the dock point, then lets the syringe leave, after which
// toolDidLeaveScene makes the plaster current. Reached after the push, or directly when there is
// no plunger.
void WK_GouYaoZhaZhenScene::pullSyringeOut(engine::Node* syringe)
{
    if (!syringe) return;
    syringe->runAction(engine::Sequence::create(
        engine::MoveTo::create(kNeedleOutTime, armPoint(kDockPoint)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_GouYaoZhaZhenScene::syringeOut))));
}

void WK_GouYaoZhaZhenScene::syringeOut(engine::Node* syringe) { actionToolMoveOutScene(nullptr, syringe); }

// The last step, run when the plaster has reached the dock point. The circle goes, the plaster
// shrinks to half scale in 0.4 s, and the base class is called at once, without waiting for the
// shrinking to end.
void WK_GouYaoZhaZhenScene::actionToolAllEndCallBack(engine::Node* node)
{
    removeTipCircle();
    if (node) node->runAction(engine::ScaleTo::create(kPlasterShrinkTime, kPlasterShrink));
    WK_TreatmentToolTray::actionToolAllEndCallBack(node);
}

// ---- leaving ----

engine::Scene* WK_GouYaoZhaZhenScene::createNextScene() { return WK_DisplayScene::scene(nullptr, nullptr, nullptr); }
