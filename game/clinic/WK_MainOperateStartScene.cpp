// The examination room.
#include "game/clinic/WK_MainOperateStartScene.h"

#include "engine/actions/FadeIn.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/app/GameSharedService.h"
#include "game/clinic/WK_OpenDoorToSeeingDoctor.h"
#include "game/scenekit/SHBgLayer.h"
#include "game/scenekit/SHUtilities.h"

#include <cstdio>

namespace {

constexpr const char* kClick = "main_button.wav";
constexpr const char* kBackground = "bg_kanbing_end_start.png";
constexpr float kFadeToDoor = 0.3f;

// Z-orders in the scene.
constexpr int kBackgroundZ = 0;
constexpr int kPatientLayerZ = 1;
constexpr int kTopLayerZ = 4;
// Z-order of the body in the patient layer.
constexpr int kBodyZ = 2;

// Complaint numbers that get special handling here. With another number no overlay row matches,
// the body is not mirrored and the tip takes the plain position.
constexpr int kSplinter = 2;
constexpr int kDogBite = 3;

// Complaint overlays on the body (anchor (0, 0), position as fractions of the body's size), by
// complaint and patient; a null picture means none.
struct Overlay {
    int complaint, patient;
    const char* pattern;
    float x, y;
};
// The fractions are in the body's own unmirrored space. On a body 320 wide and 480 high, splinter
// patient 1 gets its overlay at (0.696875 × 320, 0.29375 × 480) = (223, 141).
constexpr Overlay kOverlays[] = {
    {kSplinter, 1, "character_%d_fdj.png", 0.696875f, 0.29375f},
    {kSplinter, 2, "character_%d_fdj.png", 0.69375f, 0.2927f},
    {kSplinter, 3, "character_%d_fdj.png", 0.6953f, 0.2927f},
    {kSplinter, 4, "character_%d_fdj.png", 0.690625f, 0.2927f},
    {kDogBite, 1, nullptr, 0, 0},
    {kDogBite, 2, "character_%d_gb_1.png", 0.1125f, 0.32396f},
    {kDogBite, 3, "character_%d_gb_1.png", 0.1125f, 0.32396f},
    {kDogBite, 4, "character_%d_gb_1.png", 0.1125f, 0.32396f},
};

// Symptom tip, child of the body, anchor (0, 0), fading in. On the mirrored splinter body it is
// mirrored back and placed from the other side, so on screen it is always at the patient's upper left.
constexpr float kTipFadeIn = 1.0f;
constexpr float kTipY = 0.722917f;
constexpr float kTipX = 0.0203125f;
// The counterpart of kTipX: the two add up to 1. On a body 320 wide they are 6.5 and 313.5, the
// same distance in from opposite edges.
constexpr float kTipXMirrored = 0.9796875f;

// Fills a file name pattern: "character_%d_shenti_%d.png" with 1 and 2 gives
// "character_1_shenti_2.png". A pattern with a single %d ignores b. The result is cut at 63
// characters, so a longer pattern would need a larger buffer.
std::string numbered(const char* pattern, int a, int b = 0)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

} // namespace

// Passes no background picture, because init makes the background layer itself.
engine::Scene* WK_MainOperateStartScene::scene() { return buildScene<WK_MainOperateStartScene>(nullptr); }

WK_MainOperateStartScene* WK_MainOperateStartScene::create() { return initOrDelete(new WK_MainOperateStartScene()); }

bool WK_MainOperateStartScene::init()
{
    if (!SHIAPScene::init()) return false;
    m_obDesignSize = SHUtilities::kDesignFrame;
    const float w = m_obDesignSize.width, h = m_obDesignSize.height;
    GameSharedService* shared = GameSharedService::getGameInstance();
    // Patient and complaint are copied once. The pictures, the overlay and the tip are all chosen
    // from these copies, so they agree with each other.
    m_nCharacter = shared->m_nCharacter;
    m_nSymptom = shared->m_nSymptom;
    setTouchEnabled(true);

    // The background goes to the scene right after this layer, as its sibling.
    m_pBgLayer = SHBgLayer::layerWithFile(kBackground);
    keepContentLayer(m_pBgLayer, kBackgroundZ);
    m_pPatientLayer = createContentLayer(kPatientLayerZ);
    m_pTopLayer = createContentLayer(kTopLayerZ);
    if (!m_pPatientLayer || !m_pTopLayer) return false;
    SHUtilities::scaleLayerToMiddleBottom(m_pPatientLayer, m_obDesignSize);
    SHUtilities::scaleLayerToLeftTop(m_pTopLayer, m_obDesignSize);

    if ((m_pTopStrip = engine::Sprite::create("ui_advert.png"))) {
        m_pTopLayer->addChild(m_pTopStrip);
        // With the anchor at its top left corner, the strip hangs down from the top edge of the
        // frame.
        m_pTopStrip->setAnchorPoint(engine::Vec2(0, 1));
        m_pTopStrip->setPosition(0, h);
        SHUtilities::spanWindowWidth(m_pTopStrip);
    }
    // Needs the strip's height, so the strip has to be made before the patient layer is fitted
    // beneath it.
    SHUtilities::fitUnderTop(m_pPatientLayer, SHUtilities::kPatientHairTop, SHUtilities::sizeOf(m_pTopStrip).height);
    if ((m_pNextItem = engine::MenuItemImage::create("next1.png", "next2.png", this,
                                                     menu_selector(WK_MainOperateStartScene::topMenuCallBack)))) {
        // topMenuCallBack compares this tag, and without it a tap would click but not leave the
        // room.
        m_pNextItem->setTag(kNextTag);
        engine::Menu* menu = engine::Menu::createWithItem(m_pNextItem);
        m_pTopLayer->addChild(menu);
        menu->setPosition(0, 0);
        const engine::Size next = m_pNextItem->getContentSize();
        // The item is placed by its centre, half its size in from the right edge and half below
        // the strip. In a frame 320 wide, a button 60 wide gets x = 290 before it is moved out to
        // the window's edge.
        m_pNextItem->setPosition(w - next.width * 0.5f,
                                 h - SHUtilities::sizeOf(m_pTopStrip).height - next.height * 0.5f);
        SHUtilities::moveToWindowRight(m_pNextItem);
    }

    m_pBody = engine::Sprite::create(numbered("character_%d_shenti_%d.png", m_nCharacter, m_nSymptom));
    if (m_pBody) {
        m_pPatientLayer->addChild(m_pBody, kBodyZ);
        // The bottom centre anchor keeps the body standing on the layer's lower edge. It also lets
        // the later setScaleX(-1) turn the body about its own middle, so that it does not jump
        // sideways.
        m_pBody->setAnchorPoint(engine::Vec2(0.5f, 0));
        m_pBody->setPosition(w * 0.5f, 0);
    }
    m_pFaceRig = PatientFaceRig::create(PatientFaceRig::examRoomStyle(), m_nCharacter, m_nSymptom, m_pBody);
    m_pFaceRig->initCharacterExpression();
    addComplaintOverlay();
    // Children turn with the body. The splinter overlay therefore stays on its spot without a
    // mirrored position, while the tip has to undo the flip for itself.
    if (m_pBody && m_nSymptom == kSplinter) m_pBody->setScaleX(-1);
    addSymptomTip();
    // Nothing is to be done here but look: a child who waits is shown the next button.
    createGestureHint();
    hintTap(m_pNextItem);
    return true;
}

// Looks up the row for this complaint and patient. At most one overlay is added, and m_pOverlay is
// left alone when no row matches.
void WK_MainOperateStartScene::addComplaintOverlay()
{
    if (!m_pBody) return;
    for (const Overlay& overlay : kOverlays) {
        // A row without a picture is skipped like a row that does not match, so patient 1 with the
        // dog bite gets no overlay.
        if (overlay.complaint != m_nSymptom || overlay.patient != m_nCharacter || !overlay.pattern) continue;
        if ((m_pOverlay = engine::Sprite::create(numbered(overlay.pattern, m_nCharacter)))) {
            m_pBody->addChild(m_pOverlay, 0);
            m_pOverlay->setAnchorPoint(engine::Vec2(0, 0));
            const engine::Size body = m_pBody->getContentSize();
            m_pOverlay->setPosition(overlay.x * body.width, overlay.y * body.height);
        }
        return;
    }
}

void WK_MainOperateStartScene::addSymptomTip()
{
    if (!m_pBody || !(m_pTip = engine::Sprite::create(numbered("tip_zhengzhuang_%d.png", m_nSymptom)))) return;
    m_pBody->addChild(m_pTip, 0);
    m_pTip->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size body = m_pBody->getContentSize();
    // The tip's own flip cancels the body's, so its picture reads the right way round. From its
    // anchor it then extends towards smaller x in the body's space. On a body 320 wide it starts
    // at 313.5, which shows on screen as 6.5 from the left, and it runs rightwards from there.
    if (m_nSymptom == kSplinter) {
        m_pTip->setScaleX(-1);
        m_pTip->setPosition(kTipXMirrored * body.width, kTipY * body.height);
    } else {
        m_pTip->setPosition(kTipX * body.width, kTipY * body.height);
    }
    // Starts transparent, so that the tip does not flash up before the fade begins.
    m_pTip->setOpacity(0);
    m_pTip->runAction(engine::FadeIn::create(kTipFadeIn));
}

// The click sounds for any sender, but only the item tagged kNextTag changes the scene. The cast
// gives null for a null sender or one that is not a node, and both end at the check below.
void WK_MainOperateStartScene::topMenuCallBack(engine::Ref* sender)
{
    engine::AudioEngine::getInstance()->playEffect(kClick);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kNextTag) return;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeToDoor, WK_OpenDoorToSeeingDoctor::scene()));
}

// The point is given in the space of `node`. Callers have to pass the two as a matching pair, or
// the eyes would look at the wrong place.
void WK_MainOperateStartScene::moveYanzhuToFollowToucheEvent(const engine::Vec2& point, engine::Node* node)
{
    if (m_pFaceRig) m_pFaceRig->moveYanzhuToFollowToucheEvent(point, node);
}

void WK_MainOperateStartScene::ccTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    // The location is converted into this layer's space, so this layer is passed as the node.
    moveYanzhuToFollowToucheEvent(SHUtilities::getLocationByTouchesInNode(touches, this), this);
}

void WK_MainOperateStartScene::ccTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveYanzhuToFollowToucheEvent(SHUtilities::getLocationByTouchesInNode(touches, this), this);
}

void WK_MainOperateStartScene::ccTouchesEnded(const engine::TouchSet&, engine::Event*) {}

void WK_MainOperateStartScene::didStartMovingSprite(JXTouchableSprite* sprite)
{
    // A sprite's position is in its parent's space, so the parent goes along with it, not the
    // sprite.
    moveYanzhuToFollowToucheEvent(sprite->getPosition(), sprite->getParent());
}

void WK_MainOperateStartScene::didMoveSprite(JXTouchableSprite* sprite)
{
    moveYanzhuToFollowToucheEvent(sprite->getPosition(), sprite->getParent());
}

void WK_MainOperateStartScene::didEndMovingSprite(JXTouchableSprite*) {}
