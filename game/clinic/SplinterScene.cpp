// The splinter-removal scene.
//
// Sections: helpers; scene assembly and build (hand, finger, tools); tool dispatch and target
// test; step 1 pincers; step 2 shake; step 3 spray; step 4 tissues; step 5 tweezers; step 6
// plaster. The numbers are SplinterLayout's.
#include "game/clinic/SplinterScene.h"

#include "game/clinic/ThornPull.h"

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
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
#include "engine/ui/ImageMenuItem.h"
#include "game/scenekit/GestureHint.h"
#include "game/scenekit/PopLayer.h"
#include "game/scenekit/SceneLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace clinic {

using engine::Vec2;
using L = SplinterLayout;

namespace {

// ---- helpers ----

// A forever-repeated scale to a, then to b, half a second each.
engine::Action* pulse(float a, float b)
{
    return engine::make<engine::RepeatForever>(engine::make<engine::Sequence>(
        engine::make<engine::ScaleTo>(L::kPulseHalf, a), engine::make<engine::ScaleTo>(L::kPulseHalf, b)));
}

// The beckoning pulse carries this action tag: a new one replaces the one running (a tool tapped
// without moving is released without its move having stopped anything).
constexpr int kPulseTag = 0x7075;

void runPulse(engine::Node* node, float a, float b)
{
    if (!node) return;
    node->stopActionByTag(kPulseTag);
    engine::Action* action = pulse(a, b);
    action->setTag(kPulseTag);
    node->runAction(action);
}

void beckon(engine::Node* tool) { runPulse(tool, L::kToolPulseHigh, L::kToolPulseLow); }

// An empty sprite stands in for a missing picture (size 0, draws nothing, or `standInSize` where
// tools are placed by or aim at the picture's size), so the layout and the steps still hold together.
engine::Sprite* pictureOrPlaceholder(const std::string& file, engine::Size standInSize = {})
{
    if (engine::Sprite* sprite = engine::make<engine::Sprite>(file)) return sprite;
    engine::log("splinter: missing picture %s", file.c_str());
    engine::Sprite* placeholder = engine::make<engine::Sprite>();
    if (placeholder && standInSize.width > 0) placeholder->setContentSize(standInSize);
    return placeholder;
}

// Cuts off what of an upright, unscaled picture lies below the frame's bottom edge (y < 0 in its
// parent, a layer pinned to the window's bottom), keeping its top where it is, and returns how
// much went. That part never shows on any window (under its edge, or a letter-boxed window's
// bar); cut, the picture lies wholly inside the game's frame.
float cutBelowFrame(engine::Sprite* sprite)
{
    if (!sprite->getTexture() || sprite->isTextureRectRotated()) return 0;
    const float height = sprite->getContentSize().height;
    const float anchor = sprite->getAnchorPoint().y;
    const float cut = anchor * height - sprite->getPositionY();
    if (!(cut > 0) || cut >= height) return 0;
    const float top = sprite->getPositionY() + (1 - anchor) * height;
    engine::Rect shown = sprite->getTextureRect();
    shown.size.height -= cut; // top-left origin: the rectangle's bottom goes
    sprite->setTextureRect(shown);
    sprite->setPositionY(top - (1 - anchor) * sprite->getContentSize().height);
    return cut;
}

void setOpacityOf(engine::Node* node, uint8_t opacity)
{
    if (node) node->setOpacity(opacity);
}

void pauseNode(engine::Node* node)
{
    if (node) node->pauseSchedulerAndActions();
}

void resumeNode(engine::Node* node)
{
    if (node) node->resumeSchedulerAndActions();
}

} // namespace

// ---- scene assembly and build ----

const kit::SceneKind SplinterScene::kScene = kit::registerScene("splinter", &SplinterScene::scene);

engine::Scene* SplinterScene::scene() { return buildScene<SplinterScene>("bg_zhaci.png"); }

bool SplinterScene::init()
{
    TreatmentStyle style;
    style.deskZ = 0;
    style.patientPin = &kit::SceneLayout::scaleLayerToMiddleBottom;
    style.toolPin = &kit::SceneLayout::scaleLayerToMiddleBottom;
    if (!initTreatmentScene(style)) return false;
    m_step = SplinterStep::Pincers;
    m_toolOverTarget = m_woundCleaned = false;
    m_drops.clear();
    m_waterEffect.reset();
    m_waterSound = 0;
    m_hintLayer = createContentLayer(5);
    if (!m_hintLayer) return false;
    kit::SceneLayout::scaleLayerToMiddleBottom(m_hintLayer, m_designSize);
    m_desk->setPositionY(L::kDeskY);

    buildHand();
    setTouchEnabled(false);
    initTool();
    hintTool(m_pincers, m_thorn);
    // Without the pincers nothing can take the splinter; without its picture there is none to
    // see: it comes out by itself and the spray is next.
    if (!m_pincers || !m_thorn->getTexture()) pullThornOut();
    return true;
}

bool SplinterScene::leaveStep(SplinterStep from)
{
    if (m_step != from || from == SplinterStep::Done) return false;
    m_step = static_cast<SplinterStep>(static_cast<int>(from) + 1);
    // What the last tool's moves left says nothing about the next tool.
    m_toolOverTarget = false;
    return true;
}

Vec2 SplinterScene::thornExit() const { return L::kThornExit - Vec2(0, m_fingerCut); }

void SplinterScene::hintTool(engine::Node* tool, engine::Node* target, Vec2 targetFraction)
{
    // A tool is placed by its anchor, so that is the point the hand brings onto the target.
    hintDrag(tool, target, tool ? tool->getAnchorPoint() : Vec2(0.5f, 0.5f), targetFraction);
}

void SplinterScene::buildHand()
{
    const engine::Size desk = m_desk->getContentSize();
    m_finger = pictureOrPlaceholder(patientPicture("character_%d_shouzhi.png"));
    const engine::Size finger = m_finger->getContentSize();
    m_finger->setName("finger");
    m_finger->setAnchorPoint({1, 1});
    m_finger->setPosition(finger.width, desk.height + L::kFingerTopOverDesk * finger.height);
    m_patientLayer->addChild(m_finger);

    engine::Sprite* hand = pictureOrPlaceholder(patientPicture("character_%d_shouzhi_2.png"));
    hand->setPosition(finger.width + 0.5f * hand->getContentSize().width,
                      m_finger->getPositionY() - 0.5f * finger.height);
    m_patientLayer->addChild(hand);
    // Their lower ends, behind the desk, would reach out of the frame (into the bar of a window
    // taller than 21:9). The finger's parts are placed from its top, so only the splinter's way
    // out, given in the finger's space, needs the cut made good.
    m_fingerCut = cutBelowFrame(m_finger);
    cutBelowFrame(hand);

    buildFinger();
}

void SplinterScene::buildFinger()
{
    const engine::Size finger = m_finger->getContentSize();
    engine::Size overlay1;
    for (const L::FingerPart& part : L::kFingerParts) {
        engine::Sprite* sprite = pictureOrPlaceholder(part.file, part.number != 4 ? L::kOverlaySize : engine::Size());
        if (part.number == 1) overlay1 = sprite->getContentSize();
        const float height = part.ownHeight ? sprite->getContentSize().height : overlay1.height;
        sprite->setPosition(part.x * finger.width, finger.height - part.dy * height);
        sprite->setOpacity(part.opacity);
        m_finger->addChild(sprite, part.z);
        switch (part.number) {
        case 1:
            m_overlay1 = sprite;
            m_overlay1->setName("wound");
            m_overlay3 = pictureOrPlaceholder("character_zhaci_3.png");
            m_overlay3->setPosition(L::at(L::kOverlay3InOverlay1, overlay1));
            m_overlay1->addChild(m_overlay3, 0);
            break;
        case 2: m_overlay2 = sprite; break;
        case 6: m_overlay6 = sprite; break;
        case 4:
            m_thorn = sprite;
            m_thorn->setName("splinter");
            break;
        }
    }

    // The pincers as they close on the splinter: the arm that reports the shake, under the splinter,
    // and the other arm over it. Both show only while the pincers are there.
    const Vec2 arms = L::at(L::kArmsOnThorn, m_thorn->getContentSize());
    m_shakeArm = engine::make<clinic::kit::ShakeSprite>("tool_qianzi2.png");
    if (m_shakeArm) {
        m_shakeArm->setAnchorPoint({0.5f, 1});
        m_shakeArm->setPosition(arms);
        m_shakeArm->setDelegate(this);
        m_shakeArm->setTouchEnabled(false);
        m_shakeArm->setAccelerometerEnabled(false);
        m_shakeArm->setRotation(L::kArmRotation);
        m_shakeArm->setScale(L::kArmScale);
        m_shakeArm->setOpacity(0);
        m_thorn->addChild(m_shakeArm, -1);
    } else {
        engine::log("splinter: missing picture tool_qianzi2.png");
    }
    m_pincersArm = pictureOrPlaceholder("tool_qianzi1.png");
    m_pincersArm->setAnchorPoint({0.5f, 1});
    m_pincersArm->setPosition(arms);
    m_pincersArm->setScale(L::kArmScale);
    m_pincersArm->setRotation(L::kArmRotation);
    m_pincersArm->setOpacity(0);
    m_thorn->addChild(m_pincersArm, 2);

    m_plasterPreview = pictureOrPlaceholder("character_zhaci_bd.png");
    m_plasterPreview->setPosition(m_overlay1->getPosition() + L::at(L::kPlasterOffset, m_plasterPreview->getContentSize()));
    m_plasterPreview->setOpacity(0);
    m_plasterPreview->setScale(L::kPlasterScale);
    m_finger->addChild(m_plasterPreview, L::kPlasterPreviewZ);

    m_overlay5 = pictureOrPlaceholder(L::kOverlay5.file, L::kOverlaySize);
    m_overlay5->setPosition(L::kOverlay5.x * finger.width,
                            finger.height - L::kOverlay5.dy * m_overlay5->getContentSize().height);
    m_overlay5->setOpacity(L::kOverlay5.opacity);
    m_finger->addChild(m_overlay5, L::kOverlay5.z);
}

void SplinterScene::initTool()
{
    const engine::Size desk = m_desk->getContentSize();
    const struct {
        kit::DraggableSprite* SplinterScene::*member;
        const L::ToolSpec& spec;
        int tag;
    } tools[] = {
        {&SplinterScene::m_pincers, L::kPincers, kPincersTag},
        {&SplinterScene::m_spray, L::kSpray, kSprayTag},
        {&SplinterScene::m_tweezers, L::kTweezers, kTweezersTag},
        {&SplinterScene::m_plaster, L::kPlaster, kPlasterTag},
    };
    for (const auto& row : tools) {
        const L::ToolSpec& spec = row.spec;
        kit::DraggableSprite* tool = engine::make<clinic::kit::DraggableSprite>(spec.file);
        this->*row.member = tool;
        if (!tool) {
            engine::log("splinter: missing picture %s", spec.file);
            continue;
        }
        tool->setAnchorPoint(spec.anchor);
        tool->setPosition(L::at(spec.position, desk));
        tool->setRotation(spec.rotation);
        tool->setScale(spec.scale);
        tool->setTag(row.tag);
        tool->setName(spec.name);
        tool->setDelegate(this);
        tool->setTouchEnabled(true);
        m_toolLayer->addChild(tool, spec.z);
    }

    if (m_pincers) {
        const engine::Size size = m_pincers->getContentSize();
        engine::Sprite* arm = pictureOrPlaceholder("tool_qianzi2.png");
        arm->setPosition(0.5f * size.width, 0.5f * size.height);
        m_pincers->addChild(arm, -1);
        runPulse(m_pincers, L::kPincersPulseHigh, L::kPincersPulseLow);
    }
    if (m_spray) m_spray->setRect(L::scaled(L::kSprayTouchRect, m_spray->getContentSize()));

    m_tissueBox = engine::make<engine::Sprite>("tool_chouzhi.png");
    if (m_tissueBox) {
        m_tissueBox->setPosition(L::kTissueBoxX * desk.width, desk.height - 0.5f * m_tissueBox->getContentSize().height);
        m_tissueBox->setTag(kTissueBoxTag);
        m_tissueBox->setName("tissues");
        m_toolLayer->addChild(m_tissueBox, L::kTissueBoxZ);
    } else {
        engine::log("splinter: missing picture tool_chouzhi.png");
    }
}

engine::Sprite* SplinterScene::getOverlay(int number) const
{
    switch (number) {
    case 1: return m_overlay1;
    case 2: return m_overlay2;
    case 3: return m_overlay3;
    case 5: return m_overlay5;
    case 6: return m_overlay6;
    default: return nullptr;
    }
}

// ---- tool dispatch and target test ----

void SplinterScene::didStartMovingSprite(kit::DraggableSprite*) {}

void SplinterScene::didMoveSprite(kit::DraggableSprite* sprite)
{
    switch (sprite->getTag()) {
    case kPincersTag: movePincers(sprite); break;
    case kSprayTag: moveSpray(sprite); break;
    case kTweezersTag: moveTweezers(sprite); break;
    case kPlasterTag: movePlaster(sprite); break;
    default: break;
    }
}

void SplinterScene::didEndMovingSprite(kit::DraggableSprite* sprite)
{
    switch (sprite->getTag()) {
    case kPincersTag: releasePincers(sprite); break;
    case kSprayTag: releaseSpray(sprite); break;
    case kTweezersTag: releaseTweezers(sprite); break;
    case kPlasterTag: releasePlaster(sprite); break;
    default: break;
    }
}

bool SplinterScene::isToolOnTarget(const kit::DraggableSprite* tool) const
{
    engine::Node* target = tool->getTag() == kPincersTag ? m_thorn : m_overlay1;
    const engine::Rect* fractions = nullptr;
    switch (tool->getTag()) {
    case kPincersTag: fractions = &L::kPincersTarget; break;
    case kSprayTag: fractions = &L::kSprayTarget; break;
    case kTweezersTag: fractions = &L::kTweezersTarget; break;
    case kPlasterTag: fractions = &L::kPlasterTarget; break;
    default: return false;
    }
    if (!target || !tool->getParent()) return false;
    const Vec2 world = tool->getParent()->convertToWorldSpace(tool->getPosition());
    return L::scaled(*fractions, target->getContentSize()).containsPoint(target->convertToNodeSpace(world));
}

void SplinterScene::toolUnitCheckLightMoveCheck(engine::Node* tool)
{
    const engine::Size size = tool->getContentSize();
    Vec2 p = tool->getPosition();
    if (p.x < L::kSprayMinX * size.width) p.x = L::kSprayMinX * size.width;
    else if (p.x > size.width) p.x = size.width;
    const float top = m_designSize.height - L::kSprayTopStrips * kit::SceneLayout::sizeOf(m_strip).height;
    if (p.y < L::kSprayMinY * size.height) p.y = L::kSprayMinY * size.height;
    else if (p.y > top) p.y = top;
    tool->setPosition(p);
}

namespace {

Vec2 worldPositionOf(const engine::Node* node)
{
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

// ---- step 1: pincers onto the splinter ----

void SplinterScene::movePincers(kit::DraggableSprite* pincers)
{
    pincers->stopAllActions();
    if (m_step == SplinterStep::Shake && m_thornPull) {
        // Closed on the splinter while held: their finger is the pull's.
        if (m_thornPull->heldMoved(worldPositionOf(pincers))) pullThornByFinger();
        return;
    }
    if (m_step != SplinterStep::Pincers) return;
    const bool wasOver = m_toolOverTarget;
    m_toolOverTarget = isToolOnTarget(pincers);
    if (m_toolOverTarget) readyToMakeOutThorn();
    else returnToOriginalStatus();
    // Held on the splinter a moment, they close on it as if released there.
    if (m_toolOverTarget && !wasOver)
        scheduleOnce("pincers_close", [this](float) { beginShakeAction(); }, kPincersCloseAfter);
    else if (!m_toolOverTarget)
        unschedule("pincers_close");
}

void SplinterScene::releasePincers(kit::DraggableSprite* pincers)
{
    unschedule("pincers_close");
    if (m_step != SplinterStep::Pincers) {
        // The finger that held them on through the shake step has lifted.
        if (m_thornPull) m_thornPull->heldReleased();
        pincers->removeFromParentAndCleanup(true);
        m_pincers = nullptr;
        return;
    }
    if (m_toolOverTarget) {
        beginShakeAction();
        return;
    }
    pincers->setPosition(L::at(L::kPincersHome, m_desk->getContentSize()));
    runPulse(pincers, L::kPincersPulseHigh, L::kPincersPulseLow);
}

void SplinterScene::readyToMakeOutThorn()
{
    setOpacityOf(m_shakeArm, L::kArmPreviewOpacity);
    setOpacityOf(m_pincersArm, L::kArmPreviewOpacity);
}

void SplinterScene::returnToOriginalStatus()
{
    setOpacityOf(m_shakeArm, 0);
    setOpacityOf(m_pincersArm, 0);
}

// ---- step 2: the shake ----


void SplinterScene::pullThornOut()
{
    // Steps 1 and 2 at once, or step 2 without the arm that reports a shake.
    if (m_step == SplinterStep::Pincers) leaveStep(SplinterStep::Pincers);
    if (!leaveStep(SplinterStep::Shake)) return;
    if (m_pincers) {
        m_pincers->removeFromParentAndCleanup(true);
        m_pincers = nullptr;
    }
    hintClear();
    m_thorn->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(L::kThornExitTime, thornExit()),
        engine::make<engine::Call>([self = engine::RefPtr(this)] { self->animationAfterShake(); })));
}

void SplinterScene::beginShakeAction()
{
    if (m_step != SplinterStep::Pincers) return;
    if (!m_shakeArm) {
        // No arm to report the shake (its picture is missing): the splinter comes out at once.
        setOpacityOf(m_pincersArm, 255);
        pullThornOut();
        return;
    }
    leaveStep(SplinterStep::Pincers);
    if (clinic::kit::PopLayer* pop = engine::make<clinic::kit::PopLayer>()) {
        m_hintLayer->addChild(pop);
        pop->setIsSelfDismiss(false);

        engine::Sprite* tip1 = engine::make<engine::Sprite>("tip1.png");
        Vec2 tip2At = L::kShakeHintAt;
        if (tip1) {
            tip1->setName("shake_hint");
            tip1->setPosition(L::kShakeHintAt);
            pop->addChild(tip1);
            beginShakeCallBack(tip1);
            tip2At.y += L::kShakeWordsOver * tip1->getContentSize().height;
        }
        if (engine::Sprite* tip2 = engine::make<engine::Sprite>("tip2.png")) {
            tip2->setPosition(tip2At);
            pop->addChild(tip2);
        }
    }

    // The pincers on the desk have done their part: the arms on the splinter take over. Pincers
    // still held (they closed on the splinter by resting there) stay, unseen, until their finger
    // lifts: the pull follows that finger through their moves.
    unschedule("pincers_close");
    const bool held = m_pincers && m_pincers->isMoving();
    if (held) {
        m_pincers->setVisible(false);
    } else if (m_pincers) {
        m_pincers->removeFromParentAndCleanup(true);
        m_pincers = nullptr;
    }
    setOpacityOf(m_shakeArm, 255);
    setOpacityOf(m_pincersArm, 255);
    m_shakeArm->setAccelerometerEnabled(true);
    // A finger on the pincers is followed from now, so a pull begun early counts once it may.
    m_thornPull = engine::make<ThornPull>(m_thorn, std::vector<engine::Node*>{m_pincersArm, m_shakeArm},
                                          kFingerPullDistance,
                                          [self = engine::RefPtr(this)] { self->pullThornByFinger(); });
    if (m_thornPull) {
        m_hintLayer->addChild(m_thornPull, 1);
        if (held) m_thornPull->holdFromDrag(worldPositionOf(m_pincers));
    }
    // Besides the phone's picture, the hand shows the finger's way: back along the splinter.
    if (!m_pullHintEnd) {
        m_pullHintEnd = engine::make<engine::Node>();
        m_thorn->getParent()->addChild(m_pullHintEnd);
    }
    m_pullHintEnd->setPosition(m_thorn->getPosition() - L::kThornInward * L::kPullHintLength);
    hintDrag(m_thorn, m_pullHintEnd);
    scheduleOnce("finger_pull", [this](float dt) { enableFingerPull(dt); }, kFingerPullAfter);
}

void SplinterScene::enableFingerPull(float)
{
    // The shake came first, or there is nothing to take hold of.
    if (m_step != SplinterStep::Shake || m_fingerPull || !m_thornPull) return;
    m_fingerPull = true;
    m_thornPull->arm();
}

void SplinterScene::pullThornByFinger()
{
    if (m_step != SplinterStep::Shake) return;
    startOrResumeShakeOutFlour(m_shakeArm);
}

void SplinterScene::beginShakeCallBack(engine::Node* tip)
{
    const float h = tip->getContentSize().height;
    const float bob = L::kShakeBob * h;
    tip->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveBy>(0.25f, engine::Vec2{0, bob}), engine::make<engine::MoveBy>(0.5f, engine::Vec2{0, -2 * bob}),
        engine::make<engine::MoveBy>(0.25f, engine::Vec2{0, bob}),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = tip] { self->beginShakeCallBack(node); })));
}

void SplinterScene::startOrResumeShakeOutFlour(kit::ShakeSprite* sprite)
{
    if (!sprite || sprite != m_shakeArm || !leaveStep(SplinterStep::Shake)) return;
    m_fingerPull = false;
    unschedule("finger_pull");
    m_hintLayer->removeAllChildren();
    m_thornPull = nullptr;
    hintClear();
    sprite->setAccelerometerEnabled(false);
    m_thorn->runAction(engine::make<engine::Sequence>(
        engine::make<engine::Delay>(L::kShakeDelay), engine::make<engine::MoveTo>(L::kThornExitTime, thornExit()),
        engine::make<engine::Call>([self = engine::RefPtr(this)] { self->animationAfterShake(); })));
}

void SplinterScene::animationAfterShake()
{
    if (m_step != SplinterStep::Spray) return;
    if (!m_spray) {
        // Without the spray bottle its step ends at once: the wound shows washed, the drops come.
        for (engine::Node* node : {m_overlay1, m_overlay2, m_overlay3}) setOpacityOf(node, 0);
        m_overlay6->setVisible(true);
        m_overlay6->setOpacity(255);
        afterPourOutWater();
        return;
    }
    beckon(m_spray);
    hintTool(m_spray, m_overlay1, L::kSprayHintAt);
}

// ---- step 3: the spray bottle ----

void SplinterScene::pauseSprayFades()
{
    for (engine::Node* node : {m_overlay1, m_overlay2, m_overlay6, m_overlay3}) pauseNode(node);
}

void SplinterScene::resumeSprayFades()
{
    for (engine::Node* node : {m_overlay1, m_overlay2, m_overlay6, m_overlay3}) resumeNode(node);
}

void SplinterScene::moveSpray(kit::DraggableSprite* spray)
{
    toolUnitCheckLightMoveCheck(spray);
    spray->stopAllActions();
    spray->setScale(1);
    if (!isToolOnTarget(spray)) {
        pauseSprayFades();
        return;
    }
    // Once the water runs it goes on till the bottle is released; the fades it started finish then.
    if (m_waterEffect || m_step != SplinterStep::Spray) return;
    startWater(spray);
    m_overlay1->runAction(engine::make<engine::FadeTo>(L::kFadeSlow, 0));
    m_overlay2->runAction(engine::make<engine::FadeTo>(L::kFadeSlow, 0));
    m_overlay3->runAction(engine::make<engine::FadeOut>(L::kFadeSlow));
    m_overlay6->setVisible(true);
    m_overlay6->setOpacity(0);
    m_overlay6->runAction(engine::make<engine::FadeIn>(L::kFadeSlow));
}

void SplinterScene::startWater(kit::DraggableSprite* spray)
{
    engine::Node* water = nullptr;
    if (engine::ParticleSystem* particles = engine::make<engine::ParticleSystem>("water.plist")) {
        particles->setAutoRemoveOnFinish(true);
        water = particles;
    } else {
        // Without its description the water still runs (sound and fades), unseen.
        water = engine::make<engine::Node>();
    }
    m_waterEffect.reset(water);
    water->setScale(L::kWaterScale);
    water->setPosition(L::at(L::kWaterAt, spray->getContentSize()));
    spray->addChild(water, -1);
    playSpraySound();
    schedule("spray_sound", [this](float dt) { playSpraySound(dt); }, kSpraySoundInterval);
}

void SplinterScene::stopWater(kit::DraggableSprite* spray)
{
    if (m_waterEffect) {
        if (m_waterEffect->getParent()) m_waterEffect->removeFromParentAndCleanup(true);
        stopSpraySound();
        if (m_waterSound != -1) {
            engine::AudioEngine::instance()->stopEffect(static_cast<unsigned>(m_waterSound));
            m_waterSound = -1;
        }
    }
    spray->removeAllChildren();
    m_waterEffect.reset();
}

void SplinterScene::releaseSpray(kit::DraggableSprite* spray)
{
    const engine::Size desk = m_desk->getContentSize();
    if (m_step == SplinterStep::Spray && m_waterEffect) {
        resumeSprayFades();
        // Leaving for good: a second grab on the way out would pour the drops again.
        spray->setTouchEnabled(false);
        spray->runAction(engine::make<engine::Sequence>(
            engine::make<engine::MoveTo>(L::kSprayExitTime, L::at(L::kSprayExit, desk)),
            engine::make<engine::Call>([self = engine::RefPtr(this), node = spray] { self->removeSp(node); })));
        afterPourOutWater();
        stopWater(spray);
        return;
    }
    if (m_step == SplinterStep::Spray) beckon(spray);
    spray->setPosition(L::at(L::kSprayHome, desk));
    stopWater(spray);
}

void SplinterScene::playSpraySound(float)
{
    m_waterSound = static_cast<int32_t>(engine::AudioEngine::instance()->playEffect("shui.mp3"));
}

void SplinterScene::stopSpraySound() { unschedule("spray_sound"); }

void SplinterScene::removeSp(engine::Node*)
{
    m_toolLayer->removeChildByTag(kSprayTag, true);
    m_spray = nullptr;
}

void SplinterScene::afterPourOutWater()
{
    if (!leaveStep(SplinterStep::Spray)) return;
    const engine::Size overlay6 = m_overlay6->getContentSize();
    const std::string file = patientPicture("character_%d_hanzhu.png");
    bool dropsSeen = true;
    for (int i = 0; i < kDropCount; ++i) {
        engine::Sprite* drop = pictureOrPlaceholder(file);
        dropsSeen = dropsSeen && drop->getTexture();
        drop->setPosition(L::at(L::kDropPlaces[i], overlay6));
        drop->setTag(kFirstDropTag + i);
        drop->setName("drop");
        drop->setOpacity(0);
        m_overlay6->addChild(drop, L::kDropZ);
        m_drops.emplace_back(drop);
        drop->runAction(engine::make<engine::FadeIn>(L::kDropFadeIn));
    }
    runPulse(m_tissueBox, L::kToolPulseLow, L::kToolPulseHigh);
    setTouchEnabled(true);
    // Nothing can wipe the drops, or there are none to see: the step ends at once.
    if (!m_tissueBox || !dropsSeen) {
        endTissueStep();
    } else {
        hintDrag(m_tissueBox, m_drops.empty() ? nullptr : m_drops.front().get(), L::kTissueHintAt);
    }
}

// ---- step 4: tissues ----

void SplinterScene::endTissueStep()
{
    if (m_step != SplinterStep::Tissues) return;
    for (const engine::RefPtr<engine::Node>& drop : m_drops) {
        drop->stopAllActions();
        drop->setOpacity(0);
    }
    moveInTool(nullptr);
}

Vec2 SplinterScene::inDeskLayer(const engine::Touch* touch) const
{
    return m_toolLayer->convertToNodeSpace(engine::SceneRunner::instance()->convertToGL(touch->getLocationInView()));
}

const engine::Touch* SplinterScene::tissueTouchIn(const engine::TouchSet& touches) const
{
    for (const engine::Touch* touch : touches)
        if (m_tissueTouch == touch) return touch;
    return nullptr;
}

void SplinterScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (m_step != SplinterStep::Tissues || !m_tissueBox || m_tissue) return;
    engine::Touch* taker = nullptr;
    for (engine::Touch* touch : touches)
        if (!taker && m_tissueBox->boundingBox().containsPoint(inDeskLayer(touch))) taker = touch;
    if (!taker) return;
    m_tissue = engine::make<clinic::kit::DraggableSprite>("tool_zhijin.png");
    if (!m_tissue) {
        // No tissue to take: the touch on the box ends the step, as wiping the drops would.
        engine::log("splinter: missing picture tool_zhijin.png");
        endTissueStep();
        return;
    }
    m_tissueTouch = taker;
    m_tissue->setPosition(L::at(L::kTissueStart, m_desk->getContentSize()));
    m_tissue->setDelegate(this);
    // It moves with the finger that took it (these touches); its own would let another finger drag it.
    m_tissue->setTouchEnabled(false);
    m_tissue->setTag(kTissueTag);
    m_tissue->setName("tissue");
    m_toolLayer->addChild(m_tissue);
    m_tissueBox->stopAllActions();
}

void SplinterScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (!m_tissue) return;
    const engine::Touch* touch = tissueTouchIn(touches);
    if (!touch) return;
    // Under the finger however far it went since the last move, wiping all along the way.
    const Vec2 from = m_tissue->getPosition();
    const Vec2 to = inDeskLayer(touch);
    const engine::Size size = m_tissue->boundingBox().size;
    const float stride = std::max(1.0f, 0.5f * std::min(size.width, size.height));
    const int steps = std::max(1, static_cast<int>(std::ceil(from.distance(to) / stride)));
    for (int i = 1; i <= steps; ++i) {
        m_tissue->setPosition(from + (to - from) * (static_cast<float>(i) / steps));
        wipeDropsUnder(m_tissue);
    }
}

void SplinterScene::wipeDropsUnder(engine::Node* tissue)
{
    const engine::Rect area = tissue->boundingBox();
    for (const engine::RefPtr<engine::Node>& drop : m_drops) {
        if (!drop->getParent() || drop->getOpacity() == 0) continue;
        const Vec2 at = m_toolLayer->convertToNodeSpace(drop->getParent()->convertToWorldSpace(drop->getPosition()));
        if (!area.containsPoint(at)) continue;
        hintProgress();
        drop->stopAllActions();
        drop->runAction(engine::make<engine::Spawn>(
            engine::make<engine::FadeOut>(L::kDropWipeFade),
            engine::make<engine::ScaleTo>(L::kDropWipeScale, L::kDropWipedScale.x, L::kDropWipedScale.y)));
    }
}

void SplinterScene::onTouchesEnded(const engine::TouchSet& touches, engine::Event*)
{
    if (tissueTouchIn(touches)) releaseTissue();
}

void SplinterScene::onTouchesCancelled(const engine::TouchSet& touches, engine::Event*)
{
    if (tissueTouchIn(touches)) releaseTissue();
}

void SplinterScene::releaseTissue()
{
    if (!m_tissue) return;
    kit::DraggableSprite* tissue = m_tissue;
    // The tissue leaves on its own; the next touch on the box pulls a new one.
    m_tissue = nullptr;
    m_tissueTouch.reset();
    tissue->setTouchEnabled(false);
    const float boxWidth = m_tissueBox ? m_tissueBox->getContentSize().width : 0;
    const Vec2 out(L::kTissueOutX + boxWidth, L::kTissueOutY * m_desk->getContentSize().height);
    tissue->runAction(engine::make<engine::Sequence>(
        engine::make<engine::Spawn>(engine::make<engine::FadeOut>(L::kTissueOutTime),
                                    engine::make<engine::MoveTo>(L::kTissueOutTime, out)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = tissue] { self->moveInTool(node); })));
}

void SplinterScene::moveInTool(engine::Node* tissue)
{
    if (tissue) tissue->removeFromParentAndCleanup(true);
    // The step is over already: this was a later tissue's flight.
    if (m_step != SplinterStep::Tissues) return;
    for (int i = 0; i < kDropCount; ++i) {
        engine::Node* drop = m_overlay6->getChildByTag(kFirstDropTag + i);
        if (drop && drop->getOpacity() != 0) return; // another tissue is needed
    }
    leaveStep(SplinterStep::Tissues);
    // A tissue taken meanwhile goes out too: with the layer's touches off, its finger's lift would
    // never reach it.
    releaseTissue();
    setTouchEnabled(false);
    hintClear();
    const engine::Size desk = m_desk->getContentSize();
    if (m_tissueBox) m_tissueBox->runAction(engine::make<engine::MoveTo>(L::kTissueBoxExitTime, L::at(L::kTissueBoxExit, desk)));
    if (m_tweezers)
        m_tweezers->runAction(engine::make<engine::Sequence>(
            engine::make<engine::MoveTo>(L::kToolsInTime, L::at(L::kTweezersHome, desk)),
            engine::make<engine::Call>([self = engine::RefPtr(this)] { self->setNipperAnimation(); })));
    if (m_plaster) m_plaster->runAction(engine::make<engine::MoveTo>(L::kToolsInTime, L::at(L::kPlasterHome, desk)));
    if (!m_tweezers) {
        // Without the tweezers their step ends at once: the wound shows cleaned, the plaster beckons.
        m_woundCleaned = true;
        m_overlay5->runAction(engine::make<engine::FadeIn>(L::kFadeSlow));
        m_overlay6->stopAllActions();
        m_overlay6->runAction(engine::make<engine::FadeOut>(L::kFadeSlow));
        moveOutNipper();
    }
}

// ---- step 5: tweezers ----

void SplinterScene::setNipperAnimation()
{
    if (m_step != SplinterStep::Tweezers) return;
    beckon(m_tweezers);
    hintTool(m_tweezers, m_overlay1, L::kTweezersHintAt);
}

void SplinterScene::moveTweezers(kit::DraggableSprite* tweezers)
{
    tweezers->stopAllActions();
    if (m_step != SplinterStep::Tweezers) return;
    m_toolOverTarget = isToolOnTarget(tweezers);
    if (!m_toolOverTarget) {
        pauseNode(m_overlay5);
        pauseNode(m_overlay6);
        return;
    }
    if (m_woundCleaned) {
        resumeNode(m_overlay5);
        resumeNode(m_overlay6);
        return;
    }
    m_woundCleaned = true;
    // An undo left over from an earlier stroke would fight these fades.
    m_overlay5->stopAllActions();
    m_overlay5->runAction(engine::make<engine::FadeIn>(L::kFadeSlow));
    // A fade-in left over from the water would fight this fade-out.
    m_overlay6->stopAllActions();
    m_overlay6->runAction(engine::make<engine::FadeOut>(L::kFadeSlow));
}

void SplinterScene::releaseTweezers(kit::DraggableSprite* tweezers)
{
    if (m_step == SplinterStep::Tweezers && m_toolOverTarget) {
        resumeNode(m_overlay5);
        resumeNode(m_overlay6);
        moveOutNipper();
        return;
    }
    // Lifted off the wound: nothing is cleaned. The fades, paused off the wound, go back to where
    // they started, and the next stroke starts them again.
    resumeNode(m_overlay5);
    resumeNode(m_overlay6);
    if (m_woundCleaned) {
        m_woundCleaned = false;
        m_overlay5->stopAllActions();
        m_overlay5->runAction(engine::make<engine::FadeTo>(L::kCleaningUndo, L::kOverlay5.opacity));
        m_overlay6->stopAllActions();
        m_overlay6->runAction(engine::make<engine::FadeTo>(L::kCleaningUndo, 255));
    }
    if (m_step == SplinterStep::Tweezers) beckon(tweezers);
    tweezers->setPosition(L::at(L::kTweezersHome, m_desk->getContentSize()));
}

void SplinterScene::moveOutNipper()
{
    if (!leaveStep(SplinterStep::Tweezers)) return;
    if (m_tweezers) {
        m_tweezers->setTouchEnabled(false);
        m_tweezers->runAction(engine::make<engine::MoveTo>(L::kTweezersExitTime, L::kTweezersExit));
    }
    if (!m_plaster) {
        // Without the plaster its step ends at once: the plaster shows stuck, the next button comes.
        beginToPasteAnimation();
        return;
    }
    beckon(m_plaster);
    hintTool(m_plaster, m_overlay1);
}

// ---- step 6: plaster ----

void SplinterScene::movePlaster(kit::DraggableSprite* plaster)
{
    plaster->stopAllActions();
    if (m_step != SplinterStep::Plaster) return;
    m_toolOverTarget = isToolOnTarget(plaster);
    if (m_toolOverTarget) readyToPutWoundPaste();
    else returnToPasteOriginalStatus();
}

void SplinterScene::releasePlaster(kit::DraggableSprite* plaster)
{
    if (m_step == SplinterStep::Plaster && m_toolOverTarget) {
        beginToPasteAnimation();
        return;
    }
    if (m_step == SplinterStep::Plaster) beckon(plaster);
    plaster->setPosition(L::at(L::kPlasterHome, m_desk->getContentSize()));
}

void SplinterScene::readyToPutWoundPaste() { setOpacityOf(m_plasterPreview, L::kPlasterPreviewOpacity); }

void SplinterScene::returnToPasteOriginalStatus() { setOpacityOf(m_plasterPreview, 0); }

void SplinterScene::beginToPasteAnimation()
{
    if (!leaveStep(SplinterStep::Plaster)) return;
    if (m_plaster) {
        // Stuck: it cannot be peeled off and stuck on a second time.
        m_plaster->setTouchEnabled(false);
        m_plaster->runAction(engine::make<engine::FadeOut>(L::kPasteFade));
    }
    setOpacityOf(m_plasterPreview, 0);
    m_stuckPlaster = pictureOrPlaceholder("character_zhaci_bd.png");
    m_stuckPlaster->setScale(L::kPlasterScale);
    m_stuckPlaster->setPosition(m_overlay5->getPosition() + L::at(L::kPlasterOffset, m_stuckPlaster->getContentSize()));
    m_stuckPlaster->setOpacity(0);
    m_finger->addChild(m_stuckPlaster, L::kStuckPlasterZ);
    m_stuckPlaster->runAction(engine::make<engine::FadeIn>(L::kPasteFade));
    m_overlay6->runAction(engine::make<engine::FadeOut>(L::kOverlay6LastFade));
    if (m_nextItem) m_nextItem->setVisible(true);
    hintTap(m_nextItem);
}

} // namespace clinic
