// The splinter-removal scene.
//
// Sections: layout and timing tables; scene assembly and build (top, desk, hand, finger, tools);
// tool dispatch and target test; step 1 pincers; step 2 shake; step 3 spray; step 4 tissues;
// step 5 tweezers; step 6 plaster; leaving.
#include "game/clinic/SplinterScene.h"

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
#include "engine/core/FadeTransition.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/ChainTable.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/GestureHint.h"
#include "game/scenekit/PopLayer.h"
#include "game/scenekit/SceneLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace clinic {

using engine::Vec2;

namespace {

// ---- layout (design units in the 320 × 480 frame, or fractions where said) ----

const engine::Size kFrame{320, 480};
constexpr Vec2 kDeskPosition{0.5f * 320, 0.08f * 480};
// The size of tool_desk.png: the tools are placed on the desk by fractions of it, so an empty
// desk that stands in for a missing picture has it too.
constexpr engine::Size kDeskSize{320, 77};
// The size of the finger's overlays 1, 2, 5 and 6 (one place, one size): a missing one stands in
// empty with it, so the wound the tools aim at is still there to aim at.
constexpr engine::Size kOverlaySize{224, 128};

// Children of the finger, in the order they are added. x is a fraction of the finger's width;
// y is the finger's height minus `dy` × the height of overlay 1 (or of the picture itself).
struct FingerPart {
    int number; // 1, 2, 3, 5, 6: overlays; 4: the splinter
    const char* file;
    int z;
    uint8_t opacity;
    float x;
    float dy;
    bool ownHeight;
};
constexpr FingerPart kFingerParts[] = {
    {1, "character_zhaci_1.png", 2, 160, 0.42f, 0.5f, false},
    {2, "character_zhaci_2.png", 3, 160, 0.42f, 0.5f, false},
    {6, "character_zhaci_6.png", 1, 255, 0.42f, 0.5f, false},
    {4, "character_zhaci_4.png", 2, 255, 0.42f, 0.52f, false},
};
constexpr FingerPart kOverlay5 = {5, "character_zhaci_5.png", 3, 0, 0.42f, 0.5f, true};
// Overlay 3 sits on overlay 1, at a fraction of overlay 1's size.
constexpr Vec2 kOverlay3InOverlay1{0.58f, 0.45f};
// The two pincers arms on the splinter (fraction of the splinter's size), as they close on it.
constexpr Vec2 kArmsOnThorn{0.5f, 0.58f};
constexpr float kArmRotation = 30, kArmScale = 0.5f;
constexpr uint8_t kArmPreviewOpacity = 80;
// Plaster pictures: offset from overlay 1 (preview) or overlay 5 (stuck), as fractions of the plaster's size.
constexpr Vec2 kPlasterOffset{0.37f, -0.1f};
constexpr float kPlasterScale = 0.97f;
constexpr uint8_t kPlasterPreviewOpacity = 165;

// Tools on the desk; positions are fractions of the desk picture's size.
struct ToolSpec {
    const char* name; // what play scripts call the tool
    int tag;
    const char* file;
    Vec2 position;
    int z;
    float rotation;
    float scale;
    Vec2 anchor;
};
constexpr Vec2 kPincersHome{0.23f, 1.1f};
constexpr Vec2 kSprayHome{0.48f, 1.1f};
constexpr Vec2 kTweezersHome{0.3f, 1.0f};
constexpr Vec2 kPlasterHome{0.6f, 0.5f};
const ToolSpec kTools[] = {
    {"pincers", SplinterScene::kPincersTag, "tool_qianzi1.png", kPincersHome, 1, 35, 0.4f, {0.5f, 1}},
    {"spray", SplinterScene::kSprayTag, "tool_penshui.png", kSprayHome, 1, 0, 1, {1, 1}},
    {"tweezers", SplinterScene::kTweezersTag, "tool_niezi.png", {1.5f, 1.0f}, 0, 0, 0.8f, {0.5f, 1}},
    {"plaster", SplinterScene::kPlasterTag, "tool_chuangketie.png", {1.5f, 0.5f}, 0, 0, 0.9f, {0.5f, 0.5f}},
};
// The spray bottle is the right part of a wide, mostly clear picture: it is grabbed wherever the
// bottle is drawn, head and body, ((x, y, w, h) as fractions of its own size).
constexpr engine::Rect kSprayTouchRect{0.6f, 0, 0.4f, 1};
constexpr float kTissueBoxX = 0.75f; // × desk width; its top edge at the desk's top
constexpr Vec2 kTissueStart{0.75f, 1.0f};
constexpr float kTissueOutY = 0.7f;  // × desk height; x is 160 + the tissue box's width
constexpr Vec2 kSprayExit{1.3f, 1.0f};
constexpr Vec2 kTissueBoxExit{-0.3f, 0.5f};
constexpr Vec2 kTweezersExit{1.3f * 320, 0.1f * 480};
// Where the splinter flies with the pincers once pulled, in the finger's space.
constexpr Vec2 kThornExit{-0.5f * 320, 0.282f * 480};
// The way the splinter points into the finger (its picture runs from upper left to lower right).
// A finger pull goes any way but this one: back along the splinter, sideways, up or down.
constexpr Vec2 kThornInward{0.94f, -0.34f};
constexpr float kPullIntoFingerCos = 0.5f; // within 60° of kThornInward pushes it in
// The hand's finger pull shows from the splinter this far back along it.
constexpr float kPullHintLength = 50;
// The water effect on the bottle's nozzle (fraction of the bottle's size).
constexpr Vec2 kWaterAt{0.95f, 0.98f};
constexpr float kWaterScale = 0.5f;
// Drops on overlay 6 (fraction of its size).
constexpr Vec2 kDropPlaces[SplinterScene::kDropCount] = {{0.57f, 0.75f}, {0.7f, 0.6f}, {0.53f, 0.3f}};
constexpr int kDropZ = 11;

// Target rectangles, as fractions of the target picture's size (splinter for the pincers,
// overlay 1 for the others).
constexpr engine::Rect kPincersTarget{0, 0, 1, 1};
constexpr engine::Rect kSprayTarget{0, 0.4f, 1, 0.6f};
constexpr engine::Rect kTweezersTarget{0.1f, 0.5f, 1, 1};
constexpr engine::Rect kPlasterTarget{0, 0, 1, 1};

// ---- timing (seconds) ----
constexpr float kPulseHalf = 0.5f;
constexpr float kFadeSlow = 1.6f;
constexpr float kShakeDelay = 0.5f, kThornExitTime = 0.5f;
constexpr float kSprayExitTime = 0.3f;
constexpr float kDropFadeIn = 0.5f, kDropWipeFade = 0.3f, kDropWipeScale = 0.5f;
constexpr Vec2 kDropWipedScale{0, 0.1f};
constexpr float kTissueOutTime = 0.3f, kTissueBoxExitTime = 0.3f, kToolsInTime = 0.5f;
constexpr float kTweezersExitTime = 0.8f;
constexpr float kPasteFade = 0.5f, kOverlay6LastFade = 0.3f;
// Tweezers lifted off the wound: the cleaning's two pictures go back to where they started.
constexpr float kCleaningUndo = 0.3f;
constexpr float kTransitionTime = 0.3f;

engine::Rect scaled(const engine::Rect& fractions, const engine::Size& size)
{
    return {fractions.origin.x * size.width, fractions.origin.y * size.height, fractions.size.width * size.width,
            fractions.size.height * size.height};
}

// A forever-repeated scale to a, then to b, half a second each.
engine::Action* pulse(float a, float b)
{
    return engine::make<engine::RepeatForever>(
        engine::make<engine::Sequence>(engine::make<engine::ScaleTo>(kPulseHalf, a), engine::make<engine::ScaleTo>(kPulseHalf, b)));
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

// The picture, or an empty sprite (size 0, draws nothing) when it is missing, so the layout and the
// steps still hold together.
// An empty sprite stands in for a missing picture, with `standInSize` where tools are placed by
// or aim at the picture's size.
engine::Sprite* pictureOrPlaceholder(const std::string& file, engine::Size standInSize = {})
{
    if (engine::Sprite* sprite = engine::make<engine::Sprite>(file)) return sprite;
    engine::log("splinter: missing picture %s", file.c_str());
    engine::Sprite* placeholder = engine::make<engine::Sprite>();
    if (placeholder && standInSize.width > 0) placeholder->setContentSize(standInSize);
    return placeholder;
}

std::string patientPicture(const char* pattern, int patient)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, patient);
    return name;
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

void playButtonSound() { engine::AudioEngine::instance()->playEffect("main_button.wav"); }

} // namespace

// ---- scene assembly and build ----

const kit::SceneKind SplinterScene::kScene = kit::registerScene("splinter", &SplinterScene::scene);

engine::Scene* SplinterScene::scene()
{
    engine::TextureCache::instance()->removeUnusedTextures();
    engine::Scene* scene = engine::make<engine::Scene>();
    SplinterScene* layer = engine::make<SplinterScene>();
    kit::BackgroundLayer* background = engine::make<kit::BackgroundLayer>("bg_zhaci.png");
    if (background) scene->addChild(background, 0);
    if (!layer) {
        engine::log("splinter: the scene layer could not be built");
        return scene;
    }
    layer->m_bgLayer = background;
    scene->addChild(layer, 0);
    layer->addContentLayersToScene(scene);
    return scene;
}

bool SplinterScene::init()
{
    if (!kit::GameScene::init()) return false;
    m_designSize = kFrame;
    m_character = GameState::getGameInstance()->m_character;
    m_drops.clear();
    m_waterEffect.reset();
    m_waterSound = 0;
    m_pincersOnThorn = m_tweezersOnWound = m_plasterOnWound = m_sprayingStarted = false;
    m_tweezersFirstTime = m_sprayFirstTime = true;
    m_thornReached = m_tweezersApplied = m_waterApplied = false;

    // Content layers: how each is pinned and its z-order in the scene, in the order the scene
    // function adds them (after the background and the scene's own layer).
    const struct {
        engine::Layer* SplinterScene::*member;
        void (*pin)(engine::Node*, const engine::Size&);
        int z;
    } contentLayers[] = {
        {&SplinterScene::m_handLayer, &kit::SceneLayout::scaleLayerToMiddleBottom, 0},
        {&SplinterScene::m_deskLayer, &kit::SceneLayout::scaleLayerToMiddleBottom, 0},
        {&SplinterScene::m_topLayer, &kit::SceneLayout::scaleLayerToMiddleTop, 0},
        {&SplinterScene::m_hintLayer, &kit::SceneLayout::scaleLayerToMiddleBottom, 5},
    };
    for (const auto& content : contentLayers) {
        engine::Layer* layer = createContentLayer(content.z);
        if (!layer) return false;
        content.pin(layer, m_designSize);
        this->*content.member = layer;
    }

    buildTop();
    buildDesk();
    buildHand();
    setTouchEnabled(false);
    initTool();
    createGestureHint();
    hintTool(m_pincers, m_thorn);
    // Without the pincers nothing can take the splinter; without its picture there is none to
    // see: it comes out by itself and the spray is next.
    if (!m_pincers || !m_thorn->getTexture()) pullThornOut();
    return true;
}

void SplinterScene::hintTool(engine::Node* tool, engine::Node* target, Vec2 targetFraction)
{
    // A tool is placed by its anchor, so that is the point the hand brings onto the target.
    hintDrag(tool, target, tool ? tool->getAnchorPoint() : Vec2(0.5f, 0.5f), targetFraction);
}

void SplinterScene::buildTop()
{
    m_strip = pictureOrPlaceholder("ui_advert.png");
    m_strip->setAnchorPoint({0, 1});
    m_strip->setPosition(0, m_designSize.height);
    m_topLayer->addChild(m_strip);
    kit::SceneLayout::spanWindowWidth(m_strip);

    m_nextItem = engine::make<engine::ImageMenuItem>("next1.png", "next2.png",
                                               [this](engine::MenuItem* item) { toNextScene(item); });
    if (!m_nextItem) return;
    const engine::Size item = m_nextItem->getContentSize();
    m_nextItem->setPosition(m_designSize.width - 0.5f * item.width,
                             m_designSize.height - m_strip->getContentSize().height - 0.5f * item.height);
    m_nextItem->setVisible(false);
    m_nextItem->setTag(kNextButtonTag);
    m_nextItem->setName("next");
    engine::Menu* menu = engine::make<engine::Menu>(m_nextItem);
    menu->setPosition(0, 0);
    m_topLayer->addChild(menu);
    kit::SceneLayout::moveToWindowRight(m_nextItem);
}

void SplinterScene::buildDesk()
{
    m_desk = pictureOrPlaceholder("tool_desk.png", kDeskSize);
    m_desk->setPosition(kDeskPosition);
    m_deskLayer->addChild(m_desk);
    kit::SceneLayout::spanWindowWidth(m_desk);
}

void SplinterScene::buildHand()
{
    const engine::Size desk = m_desk->getContentSize();
    m_finger = pictureOrPlaceholder(patientPicture("character_%d_shouzhi.png", m_character));
    const engine::Size finger = m_finger->getContentSize();
    m_finger->setName("finger");
    m_finger->setAnchorPoint({1, 1});
    m_finger->setPosition(finger.width, desk.height + 0.7f * finger.height);
    m_handLayer->addChild(m_finger);

    engine::Sprite* hand = pictureOrPlaceholder(patientPicture("character_%d_shouzhi_2.png", m_character));
    hand->setPosition(finger.width + 0.5f * hand->getContentSize().width,
                      m_finger->getPositionY() - 0.5f * finger.height);
    m_handLayer->addChild(hand);

    buildFinger();
}

void SplinterScene::buildFinger()
{
    const engine::Size finger = m_finger->getContentSize();
    engine::Size overlay1;
    for (const FingerPart& part : kFingerParts) {
        engine::Sprite* sprite = pictureOrPlaceholder(part.file, part.number != 4 ? kOverlaySize : engine::Size());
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
            m_overlay3->setPosition(kOverlay3InOverlay1.x * overlay1.width, kOverlay3InOverlay1.y * overlay1.height);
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
    const engine::Size thorn = m_thorn->getContentSize();
    const Vec2 arms(kArmsOnThorn.x * thorn.width, kArmsOnThorn.y * thorn.height);
    m_shakeArm = engine::make<clinic::kit::ShakeSprite>("tool_qianzi2.png");
    if (m_shakeArm) {
        m_shakeArm->setAnchorPoint({0.5f, 1});
        m_shakeArm->setPosition(arms);
        m_shakeArm->setDelegate(this);
        m_shakeArm->setTouchEnabled(false);
        m_shakeArm->setAccelerometerEnabled(false);
        m_shakeArm->setRotation(kArmRotation);
        m_shakeArm->setScale(kArmScale);
        m_shakeArm->setOpacity(0);
        m_thorn->addChild(m_shakeArm, -1);
    } else {
        engine::log("splinter: missing picture tool_qianzi2.png");
    }
    m_pincersArm = pictureOrPlaceholder("tool_qianzi1.png");
    m_pincersArm->setAnchorPoint({0.5f, 1});
    m_pincersArm->setPosition(arms);
    m_pincersArm->setScale(kArmScale);
    m_pincersArm->setRotation(kArmRotation);
    m_pincersArm->setOpacity(0);
    m_thorn->addChild(m_pincersArm, 2);

    m_plasterPreview = pictureOrPlaceholder("character_zhaci_bd.png");
    const engine::Size plaster = m_plasterPreview->getContentSize();
    m_plasterPreview->setPosition(m_overlay1->getPosition() +
                                   Vec2(kPlasterOffset.x * plaster.width, kPlasterOffset.y * plaster.height));
    m_plasterPreview->setOpacity(0);
    m_plasterPreview->setScale(kPlasterScale);
    m_finger->addChild(m_plasterPreview, 0);

    m_overlay5 = pictureOrPlaceholder(kOverlay5.file, kOverlaySize);
    m_overlay5->setPosition(kOverlay5.x * finger.width,
                             finger.height - kOverlay5.dy * m_overlay5->getContentSize().height);
    m_overlay5->setOpacity(kOverlay5.opacity);
    m_finger->addChild(m_overlay5, kOverlay5.z);
}

void SplinterScene::initTool()
{
    const engine::Size desk = m_desk->getContentSize();
    kit::DraggableSprite* SplinterScene::*members[] = {&SplinterScene::m_pincers, &SplinterScene::m_spray,
                                                   &SplinterScene::m_tweezers, &SplinterScene::m_plaster};
    for (size_t i = 0; i < std::size(kTools); ++i) {
        const ToolSpec& spec = kTools[i];
        kit::DraggableSprite* tool = engine::make<clinic::kit::DraggableSprite>(spec.file);
        this->*members[i] = tool;
        if (!tool) {
            engine::log("splinter: missing picture %s", spec.file);
            continue;
        }
        tool->setAnchorPoint(spec.anchor);
        tool->setPosition(spec.position.x * desk.width, spec.position.y * desk.height);
        tool->setRotation(spec.rotation);
        tool->setScale(spec.scale);
        tool->setTag(spec.tag);
        tool->setName(spec.name);
        tool->setDelegate(this);
        tool->setTouchEnabled(true);
        m_deskLayer->addChild(tool, spec.z);
    }

    if (m_pincers) {
        const engine::Size size = m_pincers->getContentSize();
        engine::Sprite* arm = pictureOrPlaceholder("tool_qianzi2.png");
        arm->setPosition(0.5f * size.width, 0.5f * size.height);
        m_pincers->addChild(arm, -1);
        runPulse(m_pincers, 0.5f, 0.4f);
    }
    if (m_spray) m_spray->setRect(scaled(kSprayTouchRect, m_spray->getContentSize()));

    m_tissueBox = engine::make<engine::Sprite>("tool_chouzhi.png");
    if (m_tissueBox) {
        m_tissueBox->setPosition(kTissueBoxX * desk.width, desk.height - 0.5f * m_tissueBox->getContentSize().height);
        m_tissueBox->setTag(kTissueBoxTag);
        m_tissueBox->setName("tissues");
        m_deskLayer->addChild(m_tissueBox, 1);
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
    case kPincersTag: fractions = &kPincersTarget; break;
    case kSprayTag: fractions = &kSprayTarget; break;
    case kTweezersTag: fractions = &kTweezersTarget; break;
    case kPlasterTag: fractions = &kPlasterTarget; break;
    default: return false;
    }
    if (!target || !tool->getParent()) return false;
    const Vec2 world = tool->getParent()->convertToWorldSpace(tool->getPosition());
    return scaled(*fractions, target->getContentSize()).containsPoint(target->convertToNodeSpace(world));
}

void SplinterScene::toolUnitCheckLightMoveCheck(engine::Node* tool)
{
    const engine::Size size = tool->getContentSize();
    Vec2 p = tool->getPosition();
    if (p.x < 0.1f * size.width) p.x = 0.1f * size.width;
    else if (p.x > size.width) p.x = size.width;
    const float top = m_designSize.height - 2.5f * (m_strip ? m_strip->getContentSize().height : 0);
    if (p.y < 0.5f * size.height) p.y = 0.5f * size.height;
    else if (p.y > top) p.y = top;
    tool->setPosition(p);
}

// ---- step 1: pincers onto the splinter ----

void SplinterScene::movePincers(kit::DraggableSprite* pincers)
{
    pincers->stopAllActions();
    if (isToolOnTarget(pincers)) {
        m_pincersOnThorn = m_thornReached = true;
        readyToMakeOutThorn();
    } else {
        m_pincersOnThorn = m_thornReached = false;
        returnToOriginalStatus();
    }
}

void SplinterScene::releasePincers(kit::DraggableSprite* pincers)
{
    if (m_pincersOnThorn) {
        beginShakeAction();
        return;
    }
    const engine::Size desk = m_desk->getContentSize();
    pincers->setPosition(kPincersHome.x * desk.width, kPincersHome.y * desk.height);
    runPulse(pincers, 0.5f, 0.4f);
}

void SplinterScene::readyToMakeOutThorn()
{
    setOpacityOf(m_shakeArm, kArmPreviewOpacity);
    setOpacityOf(m_pincersArm, kArmPreviewOpacity);
}

void SplinterScene::returnToOriginalStatus()
{
    setOpacityOf(m_shakeArm, 0);
    setOpacityOf(m_pincersArm, 0);
}

// ---- step 2: the shake ----

namespace {

// Over the shake hint (which holds every other touch): takes a touch that begins on the pincers
// at the splinter and follows only that one. Once armed, a drag of kFingerPullDistance from where
// the finger was when it was armed (or from where it came down, if later) pulls, whichever way
// it goes except into the finger. Other touches pass on to the hint, which eats them.
class ThornPull : public engine::Layer {
public:
    // `scene` is held (the pull lives in a sibling layer of the same scene); the splinter and the
    // pincers' arms on it (null when missing) are in the scene's hand layer, alive while it is.
    bool init(SplinterScene* scene, engine::Node* thorn, const std::vector<engine::Node*>& arms)
    {
        if (!engine::Layer::init()) return false;
        m_scene.reset(scene);
        m_grips = {thorn};
        for (engine::Node* arm : arms)
            if (arm) m_grips.push_back(arm);
        m_thorn = thorn;
        setTouchMode(engine::TouchMode::OneByOne);
        setTouchPriority(clinic::kit::PopLayer::kTouchPriority - 1);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return true;
    }

    // From now on a drag pulls; a finger already on the pincers counts from where it is.
    void arm()
    {
        m_armed = true;
        if (m_touch) m_start = inThornParent(m_touch.get());
    }

    bool onTouchBegan(engine::Touch* touch, engine::Event*) override
    {
        if (m_touch || !m_thorn->isVisibleInTree()) return false;
        const bool onGrip = std::any_of(m_grips.begin(), m_grips.end(), [touch](const engine::Node* grip) {
            const engine::Size size = grip->getContentSize();
            const Vec2 p = grip->convertTouchToNodeSpace(touch);
            constexpr float kSlack = 12; // a child's finger lands beside thin pincers
            return p.x >= -kSlack && p.y >= -kSlack && p.x <= size.width + kSlack && p.y <= size.height + kSlack;
        });
        if (!onGrip) return false;
        m_touch.reset(touch);
        m_start = inThornParent(touch);
        return true;
    }
    void onTouchMoved(engine::Touch* touch, engine::Event*) override
    {
        if (touch != m_touch.get() || !m_armed) return;
        const Vec2 moved = inThornParent(touch) - m_start;
        const float length = std::sqrt(moved.x * moved.x + moved.y * moved.y);
        if (length < SplinterScene::kFingerPullDistance) return;
        if ((moved.x * kThornInward.x + moved.y * kThornInward.y) / length > kPullIntoFingerCos) return;
        m_touch.reset();
        engine::RefPtr<SplinterScene> scene = m_scene;
        scene->pullThornByFinger(); // removes this layer with the rest of the hint
    }
    void onTouchEnded(engine::Touch* touch, engine::Event*) override
    {
        if (touch == m_touch.get()) m_touch.reset();
    }
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override { onTouchEnded(touch, event); }

private:
    Vec2 inThornParent(const engine::Touch* touch) const
    {
        return m_thorn->getParent()->convertToNodeSpace(touch->getLocation());
    }

    engine::RefPtr<SplinterScene> m_scene;
    std::vector<engine::Node*> m_grips;
    engine::Node* m_thorn = nullptr;
    engine::RefPtr<engine::Touch> m_touch; // the followed finger, while it is down
    Vec2 m_start;
    bool m_armed = false;
};

} // namespace

void SplinterScene::pullThornOut()
{
    m_thornReached = true;
    if (m_pincers) {
        m_pincers->removeFromParentAndCleanup(true);
        m_pincers = nullptr;
    }
    hintClear();
    m_thorn->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kThornExitTime, kThornExit),
        engine::make<engine::Call>([self = engine::RefPtr(this)] { self->animationAfterShake(); })));
}

void SplinterScene::beginShakeAction()
{
    if (!m_shakeArm) {
        // No arm to report the shake (its picture is missing): the splinter comes out at once.
        setOpacityOf(m_pincersArm, 255);
        pullThornOut();
        return;
    }
    if (clinic::kit::PopLayer* pop = engine::make<clinic::kit::PopLayer>()) {
        m_hintLayer->addChild(pop);
        pop->setIsSelfDismiss(false);

        engine::Sprite* tip1 = engine::make<engine::Sprite>("tip1.png");
        Vec2 tip2At(160, 240);
        if (tip1) {
            tip1->setName("shake_hint");
            tip1->setPosition(160, 240);
            pop->addChild(tip1);
            beginShakeCallBack(tip1);
            tip2At.y += 0.8f * tip1->getContentSize().height;
        }
        if (engine::Sprite* tip2 = engine::make<engine::Sprite>("tip2.png")) {
            tip2->setPosition(tip2At);
            pop->addChild(tip2);
        }
    }

    // The pincers on the desk have done their part: the arms on the splinter take over.
    if (m_pincers) {
        m_pincers->removeFromParentAndCleanup(true);
        m_pincers = nullptr;
    }
    setOpacityOf(m_shakeArm, 255);
    setOpacityOf(m_pincersArm, 255);
    if (m_shakeArm) m_shakeArm->setAccelerometerEnabled(true);
    // A finger on the pincers is followed from now, so a pull begun early counts once it may.
    m_thornPull = engine::make<ThornPull>(this, m_thorn, std::vector<engine::Node*>{m_pincersArm, m_shakeArm});
    m_hintLayer->addChild(m_thornPull, 1);
    // Besides the phone's picture, the hand shows the finger's way: back along the splinter.
    if (!m_pullHintEnd) {
        m_pullHintEnd = engine::make<engine::Node>();
        m_thorn->getParent()->addChild(m_pullHintEnd);
    }
    m_pullHintEnd->setPosition(m_thorn->getPosition() - kThornInward * kPullHintLength);
    hintDrag(m_thorn, m_pullHintEnd);
    scheduleOnce("finger_pull", [this](float dt) { enableFingerPull(dt); }, kFingerPullAfter);
}

void SplinterScene::enableFingerPull(float)
{
    // The shake came first, or there is nothing to take hold of.
    if (!m_shakeArm || !m_shakeArm->isAccelerometerEnabled() || !m_thorn || m_fingerPull || !m_thornPull) return;
    m_fingerPull = true;
    static_cast<ThornPull*>(m_thornPull)->arm();
}

void SplinterScene::pullThornByFinger()
{
    if (!m_shakeArm || !m_shakeArm->isAccelerometerEnabled()) return;
    startOrResumeShakeOutFlour(m_shakeArm);
}

void SplinterScene::beginShakeCallBack(engine::Node* tip)
{
    const float h = tip->getContentSize().height;
    tip->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveBy>(0.25f, engine::Vec2{0, 0.25f * h}), engine::make<engine::MoveBy>(0.5f, engine::Vec2{0, -0.5f * h}),
        engine::make<engine::MoveBy>(0.25f, engine::Vec2{0, 0.25f * h}),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = tip] { self->beginShakeCallBack(node); })));
}

void SplinterScene::startOrResumeShakeOutFlour(kit::ShakeSprite* sprite)
{
    if (!sprite || sprite != m_shakeArm) return;
    m_fingerPull = false;
    unschedule("finger_pull");
    m_hintLayer->removeAllChildren();
    m_thornPull = nullptr;
    hintClear();
    sprite->setAccelerometerEnabled(false);
    m_thorn->runAction(engine::make<engine::Sequence>(
        engine::make<engine::Delay>(kShakeDelay), engine::make<engine::MoveTo>(kThornExitTime, kThornExit),
        engine::make<engine::Call>([self = engine::RefPtr(this)] { self->animationAfterShake(); })));
}

void SplinterScene::animationAfterShake()
{
    if (!m_spray) {
        // Without the spray bottle its step ends at once: the wound shows washed, the drops come.
        m_sprayingStarted = m_waterApplied = true;
        m_sprayFirstTime = false;
        for (engine::Node* node : {m_overlay1, m_overlay2, m_overlay3}) setOpacityOf(node, 0);
        m_overlay6->setVisible(true);
        m_overlay6->setOpacity(255);
        afterPourOutWater();
        return;
    }
    runPulse(m_spray, 1, 0.8f);
    hintTool(m_spray, m_overlay1, {0.5f, 0.7f});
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
    if (m_waterEffect || !m_thornReached) return;
    startWater(spray);
    if (!m_sprayFirstTime) {
        resumeSprayFades();
        return;
    }
    m_sprayFirstTime = false;
    m_overlay1->runAction(engine::make<engine::FadeTo>(kFadeSlow, 0));
    m_overlay2->runAction(engine::make<engine::FadeTo>(kFadeSlow, 0));
    m_overlay3->runAction(engine::make<engine::FadeOut>(kFadeSlow));
    m_overlay6->setVisible(true);
    m_overlay6->setOpacity(0);
    m_overlay6->runAction(engine::make<engine::FadeIn>(kFadeSlow));
    m_waterApplied = true;
}

void SplinterScene::startWater(kit::DraggableSprite* spray)
{
    m_sprayingStarted = true;
    engine::Node* water = nullptr;
    if (engine::ParticleSystem* particles = engine::make<engine::ParticleSystem>("water.plist")) {
        particles->setAutoRemoveOnFinish(true);
        water = particles;
    } else {
        // Without its description the water still runs (sound and fades), unseen.
        water = engine::make<engine::Node>();
    }
    m_waterEffect.reset(water);
    water->setScale(kWaterScale);
    const engine::Size size = spray->getContentSize();
    water->setPosition(kWaterAt.x * size.width, kWaterAt.y * size.height);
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
    if (m_sprayingStarted && m_thornReached) {
        resumeSprayFades();
        // Leaving for good: a second grab on the way out would pour the drops again.
        spray->setTouchEnabled(false);
        spray->runAction(engine::make<engine::Sequence>(
            engine::make<engine::MoveTo>(kSprayExitTime, engine::Vec2{kSprayExit.x * desk.width, kSprayExit.y * desk.height}),
            engine::make<engine::Call>([self = engine::RefPtr(this), node = spray] { self->removeSp(node); })));
        afterPourOutWater();
        stopWater(spray);
        return;
    }
    if (m_thornReached) runPulse(spray, 1, 0.8f);
    spray->setPosition(kSprayHome.x * desk.width, kSprayHome.y * desk.height);
    stopWater(spray);
}

void SplinterScene::playSpraySound(float)
{
    m_waterSound = static_cast<int32_t>(engine::AudioEngine::instance()->playEffect("shui.mp3"));
}

void SplinterScene::stopSpraySound() { unschedule("spray_sound"); }

void SplinterScene::removeSp(engine::Node*)
{
    m_deskLayer->removeChildByTag(kSprayTag, true);
    m_spray = nullptr;
}

void SplinterScene::afterPourOutWater()
{
    const engine::Size overlay6 = m_overlay6->getContentSize();
    const std::string file = patientPicture("character_%d_hanzhu.png", m_character);
    bool dropsSeen = true;
    for (int i = 0; i < kDropCount; ++i) {
        engine::Sprite* drop = pictureOrPlaceholder(file);
        dropsSeen = dropsSeen && drop->getTexture();
        drop->setPosition(kDropPlaces[i].x * overlay6.width, kDropPlaces[i].y * overlay6.height);
        drop->setTag(kFirstDropTag + i);
        drop->setName("drop");
        drop->setOpacity(0);
        m_overlay6->addChild(drop, kDropZ);
        m_drops.emplace_back(drop);
        drop->runAction(engine::make<engine::FadeIn>(kDropFadeIn));
    }
    runPulse(m_tissueBox, 0.8f, 1);
    setTouchEnabled(true);
    // Nothing can wipe the drops, or there are none to see: the step ends at once.
    if (!m_tissueBox || !dropsSeen) {
        endTissueStep();
    } else {
        hintDrag(m_tissueBox, m_drops.empty() ? nullptr : m_drops.front().get(), {0.5f, 0.95f});
    }
}

// ---- step 4: tissues ----

void SplinterScene::endTissueStep()
{
    for (const engine::RefPtr<engine::Node>& drop : m_drops) {
        drop->stopAllActions();
        drop->setOpacity(0);
    }
    moveInTool(nullptr);
}

Vec2 SplinterScene::inDeskLayer(const engine::Touch* touch) const
{
    return m_deskLayer->convertToNodeSpace(engine::SceneRunner::instance()->convertToGL(touch->getLocationInView()));
}

const engine::Touch* SplinterScene::tissueTouchIn(const engine::TouchSet& touches) const
{
    for (const engine::Touch* touch : touches)
        if (m_tissueTouch == touch) return touch;
    return nullptr;
}

void SplinterScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (!m_tissueBox || m_tissue) return;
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
    const engine::Size desk = m_desk->getContentSize();
    m_tissue->setPosition(kTissueStart.x * desk.width, kTissueStart.y * desk.height);
    m_tissue->setDelegate(this);
    // It moves with the finger that took it (these touches); its own would let another finger drag it.
    m_tissue->setTouchEnabled(false);
    m_tissue->setTag(kTissueTag);
    m_tissue->setName("tissue");
    m_deskLayer->addChild(m_tissue);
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
        const Vec2 at = m_deskLayer->convertToNodeSpace(drop->getParent()->convertToWorldSpace(drop->getPosition()));
        if (!area.containsPoint(at)) continue;
        hintProgress();
        drop->stopAllActions();
        drop->runAction(engine::make<engine::Spawn>(engine::make<engine::FadeOut>(kDropWipeFade),
                                              engine::make<engine::ScaleTo>(kDropWipeScale, kDropWipedScale.x,
                                                                      kDropWipedScale.y)));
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
    const Vec2 out(160 + boxWidth, kTissueOutY * m_desk->getContentSize().height);
    tissue->runAction(engine::make<engine::Sequence>(
        engine::make<engine::Spawn>(engine::make<engine::FadeOut>(kTissueOutTime), engine::make<engine::MoveTo>(kTissueOutTime, out)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = tissue] { self->moveInTool(node); })));
}

void SplinterScene::moveInTool(engine::Node* tissue)
{
    if (tissue) tissue->removeFromParentAndCleanup(true);
    // The step is over already: this was a later tissue's flight.
    if (!isTouchEnabled()) return;
    for (int i = 0; i < kDropCount; ++i) {
        engine::Node* drop = m_overlay6->getChildByTag(kFirstDropTag + i);
        if (drop && drop->getOpacity() != 0) return; // another tissue is needed
    }
    // A tissue taken meanwhile goes out too: with the layer's touches off, its finger's lift would
    // never reach it.
    releaseTissue();
    setTouchEnabled(false);
    hintClear();
    const engine::Size desk = m_desk->getContentSize();
    if (m_tissueBox) {
        const Vec2 out(kTissueBoxExit.x * desk.width, kTissueBoxExit.y * desk.height);
        m_tissueBox->runAction(engine::make<engine::MoveTo>(kTissueBoxExitTime, out));
    }
    if (m_tweezers)
        m_tweezers->runAction(engine::make<engine::Sequence>(
            engine::make<engine::MoveTo>(kToolsInTime, engine::Vec2{kTweezersHome.x * desk.width, kTweezersHome.y * desk.height}),
            engine::make<engine::Call>([self = engine::RefPtr(this)] { self->setNipperAnimation(); })));
    if (m_plaster)
        m_plaster->runAction(
            engine::make<engine::MoveTo>(kToolsInTime, engine::Vec2{kPlasterHome.x * desk.width, kPlasterHome.y * desk.height}));
    if (!m_tweezers) {
        // Without the tweezers their step ends at once: the wound shows cleaned, the plaster beckons.
        m_tweezersApplied = true;
        m_overlay5->runAction(engine::make<engine::FadeIn>(kFadeSlow));
        m_overlay6->stopAllActions();
        m_overlay6->runAction(engine::make<engine::FadeOut>(kFadeSlow));
        moveOutNipper();
    }
}

// ---- step 5: tweezers ----

void SplinterScene::setNipperAnimation()
{
    runPulse(m_tweezers, 1, 0.8f);
    hintTool(m_tweezers, m_overlay1, {0.5f, 0.75f});
}

void SplinterScene::moveTweezers(kit::DraggableSprite* tweezers)
{
    tweezers->stopAllActions();
    if (!isToolOnTarget(tweezers)) {
        m_tweezersOnWound = false;
        pauseNode(m_overlay5);
        pauseNode(m_overlay6);
        return;
    }
    m_tweezersOnWound = true;
    if (!m_tweezersFirstTime) {
        if (m_thornReached) {
            resumeNode(m_overlay5);
            resumeNode(m_overlay6);
        }
        return;
    }
    if (!m_thornReached) return;
    m_tweezersFirstTime = false;
    m_tweezersApplied = true;
    // An undo left over from an earlier stroke would fight these fades.
    m_overlay5->stopAllActions();
    m_overlay5->runAction(engine::make<engine::FadeIn>(kFadeSlow));
    // A fade-in left over from the water would fight this fade-out.
    m_overlay6->stopAllActions();
    m_overlay6->runAction(engine::make<engine::FadeOut>(kFadeSlow));
}

void SplinterScene::releaseTweezers(kit::DraggableSprite* tweezers)
{
    if (m_tweezersOnWound) {
        resumeNode(m_overlay5);
        resumeNode(m_overlay6);
        moveOutNipper();
        return;
    }
    // Lifted off the wound: nothing is cleaned. The fades, paused off the wound, go back to where
    // they started, and the next stroke starts them again.
    resumeNode(m_overlay5);
    resumeNode(m_overlay6);
    if (m_tweezersApplied) {
        m_tweezersApplied = false;
        m_tweezersFirstTime = true;
        m_overlay5->stopAllActions();
        m_overlay5->runAction(engine::make<engine::FadeTo>(kCleaningUndo, kOverlay5.opacity));
        m_overlay6->stopAllActions();
        m_overlay6->runAction(engine::make<engine::FadeTo>(kCleaningUndo, 255));
    }
    if (m_thornReached && m_waterApplied) runPulse(tweezers, 1, 0.8f);
    const engine::Size desk = m_desk->getContentSize();
    tweezers->setPosition(kTweezersHome.x * desk.width, kTweezersHome.y * desk.height);
}

void SplinterScene::moveOutNipper()
{
    if (m_tweezers) {
        m_tweezers->setTouchEnabled(false);
        m_tweezers->runAction(engine::make<engine::MoveTo>(kTweezersExitTime, kTweezersExit));
    }
    if (!m_plaster) {
        // Without the plaster its step ends at once: the plaster shows stuck, the next button comes.
        beginToPasteAnimation();
        return;
    }
    runPulse(m_plaster, 1, 0.8f);
    hintTool(m_plaster, m_overlay1);
}

// ---- step 6: plaster ----

void SplinterScene::movePlaster(kit::DraggableSprite* plaster)
{
    plaster->stopAllActions();
    if (!isToolOnTarget(plaster)) {
        m_plasterOnWound = false;
        returnToPasteOriginalStatus();
    } else if (m_thornReached && m_tweezersApplied) {
        m_plasterOnWound = true;
        readyToPutWoundPaste();
    }
}

void SplinterScene::releasePlaster(kit::DraggableSprite* plaster)
{
    if (m_plasterOnWound) {
        beginToPasteAnimation();
        return;
    }
    if (m_thornReached && m_waterApplied && m_tweezersApplied) runPulse(plaster, 1, 0.8f);
    const engine::Size desk = m_desk->getContentSize();
    plaster->setPosition(kPlasterHome.x * desk.width, kPlasterHome.y * desk.height);
}

void SplinterScene::readyToPutWoundPaste() { setOpacityOf(m_plasterPreview, kPlasterPreviewOpacity); }

void SplinterScene::returnToPasteOriginalStatus() { setOpacityOf(m_plasterPreview, 0); }

void SplinterScene::beginToPasteAnimation()
{
    if (m_plaster) {
        // Stuck: it cannot be peeled off and stuck on a second time.
        m_plaster->setTouchEnabled(false);
        m_plaster->runAction(engine::make<engine::FadeOut>(kPasteFade));
    }
    setOpacityOf(m_plasterPreview, 0);
    if (!m_stuckPlaster) {
        m_stuckPlaster = pictureOrPlaceholder("character_zhaci_bd.png");
        const engine::Size plaster = m_stuckPlaster->getContentSize();
        m_stuckPlaster->setScale(kPlasterScale);
        m_stuckPlaster->setPosition(m_overlay5->getPosition() +
                                     Vec2(kPlasterOffset.x * plaster.width, kPlasterOffset.y * plaster.height));
        m_stuckPlaster->setOpacity(0);
        m_finger->addChild(m_stuckPlaster, 5);
        m_stuckPlaster->runAction(engine::make<engine::FadeIn>(kPasteFade));
    }
    m_overlay6->runAction(engine::make<engine::FadeOut>(kOverlay6LastFade));
    if (m_nextItem) m_nextItem->setVisible(true);
    hintTap(m_nextItem);
}

// ---- leaving ----

void SplinterScene::toNextScene(engine::Ref*)
{
    playButtonSound();
    engine::Scene* next = makeSceneAfter(kScene.id);
    if (next) engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(kTransitionTime, next));
}

} // namespace clinic
