// The temperature scene.
#include "game/clinic/WK_Temperature.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/app/GameSharedService.h"
#include "game/clinic/WK_ShouBieZhaDiaoZhenScene.h"
#include "game/scenekit/JXImageLabelSprite.h"
#include "game/scenekit/SHBgLayer.h"
#include "game/scenekit/SHUtilities.h"

#include <cstdio>
#include <cstdlib>

using engine::Vec2;

namespace {

constexpr const char* kBackground = "bg_kanbing_end_start.png";
constexpr const char* kClick = "main_button.wav";
constexpr float kFadeToNext = 0.3f;
constexpr int kCold = 1;

// Reading and fever, tenths of a degree: base + r mod span.
constexpr int kStartBase = 360, kStartSpan = 11;
// r mod 21 gives 0 to 20, so the fever is 380 to 400. The highest start, 370, lies below the
// lowest fever, so the count has at least 10 steps (1 s) and at most 40 (360 to 400, 4 s).
constexpr int kFeverBase = 380, kFeverSpan = 21;

// Layout in the 320 × 480 frame.
constexpr float kBodyY = 0.1f;                 // body centre 240 − this × body height
constexpr int kBodyZ = 1;
// This is (160, 96). It places the thermometer's top-left corner, because the sprite is anchored
// there.
constexpr Vec2 kThermometerHome{0.5f * 320, 0.2f * 480};
constexpr float kToolScale = 0.75f;
constexpr int kBarZ = 2, kLabelZ = 3;
constexpr Vec2 kLabelInBar{0.5f, 0.3f};        // fractions of the bar's size
// The mouth's hit area for the thermometer's tip: the mouth grown by a fifth on every side.
constexpr float kMouthMargin = 0.2f;


// Where the thermometer in the mouth hangs (its top-left corner), fractions of the mouth's size.
constexpr Vec2 kInMouth[4] = {{0.64f, 0.9f}, {0.55f, 1.2f}, {0.62f, 1.1f}, {0.66f, 1.5f}};

// The label's pictures: digits, the point and the degree sign.
constexpr const char* kDigitPattern = "bx_djz_%d.png";
constexpr const char* kPointPicture = "zd.png";
constexpr const char* kDegreePicture = "zdu.png";

// The pattern must hold exactly one %d and nothing else to fill in. With "bx_djz_%d.png" and 7 the
// result is "bx_djz_7.png". A name longer than 63 characters is cut off, not written past the
// buffer.
std::string numbered(const char* pattern, int n)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

} // namespace

engine::Scene* WK_Temperature::scene()
{
    // This runs before the new scene loads its pictures, so textures no longer in use need not
    // share memory with them.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Scene* scene = engine::Scene::create();
    SHBgLayer* background = SHBgLayer::layerWithFile(kBackground);
    if (background) scene->addChild(background, 0);
    WK_Temperature* layer = create();
    // The caller still gets a scene to switch to, with at most the background in it.
    if (!layer) {
        engine::log("WK_Temperature: the scene layer could not be built");
        return scene;
    }
    layer->m_pBgLayer = background;
    scene->addChild(layer, 0);
    // The content layers are not children of this layer but of the scene. They are added after the
    // background and this layer, and with equal z-orders the order of adding decides what is drawn
    // on top.
    layer->addContentLayersToScene(scene);
    return scene;
}

WK_Temperature* WK_Temperature::create() { return initOrDelete(new WK_Temperature()); }

Vec2 WK_Temperature::thermometerHome() { return kThermometerHome; }

bool WK_Temperature::init()
{
    if (!SHIAPScene::init()) return false;
    m_bOverMouth = m_bMeasuring = m_bLeaving = false;
    m_obDesignSize = SHUtilities::kDesignFrame;
    m_nCharacter = GameSharedService::getGameInstance()->m_nCharacter;

    // This reseeds the generator for the whole program, including the draw in the patient choice.
    // The cast keeps whole seconds, so two scenes built within the same second get the same start
    // and fever.
    std::srand(unsigned(engine::currentTimeSeconds()));
    m_nReading = kStartBase + std::rand() % kStartSpan;
    m_nFever = kFeverBase + std::rand() % kFeverSpan;

    // In the order the scene receives them, after the background and this layer.
    m_pBodyLayer = createContentLayer(0);
    m_pToolLayer = createContentLayer(0);
    m_pTopLayer = createContentLayer(0);
    if (!m_pBodyLayer || !m_pToolLayer || !m_pTopLayer) return false;
    SHUtilities::scaleLayerToMiddleTop(m_pTopLayer, m_obDesignSize);
    SHUtilities::scaleLayerToMiddleBottom(m_pBodyLayer, m_obDesignSize);
    SHUtilities::scaleLayerToMiddleBottom(m_pToolLayer, m_obDesignSize);

    // The order matters. buildTop creates the next button that buildThermometer may have to show,
    // and buildBody creates the face rig whose mouth buildThermometer and the drag hint need.
    buildTop();
    buildBody();
    buildThermometer();
    setTouchEnabled(true);
    // The thermometer is held at its top end, which goes into the mouth.
    createGestureHint();
    hintDrag(m_pThermometer, getMouth(), {0.3f, 0.85f});
    return true;
}

void WK_Temperature::buildTop()
{
    const float w = m_obDesignSize.width, h = m_obDesignSize.height;
    if ((m_pTopStrip = engine::Sprite::create("ui_advert.png"))) {
        m_pTopLayer->addChild(m_pTopStrip);
        m_pTopStrip->setAnchorPoint(Vec2(0, 1));
        m_pTopStrip->setPosition(0, h);
        SHUtilities::spanWindowWidth(m_pTopStrip);
    }
    SHUtilities::fitUnderTop(m_pBodyLayer, SHUtilities::kPatientHairTop, SHUtilities::sizeOf(m_pTopStrip).height);
    m_pNextItem = engine::MenuItemImage::create("next1.png", "next2.png", this,
                                                menu_selector(WK_Temperature::toNextScene));
    if (!m_pNextItem) return;
    m_pNextItem->setTag(kNextTag);
    engine::Menu* menu = engine::Menu::createWithItem(m_pNextItem);
    menu->setPosition(0, 0);
    const engine::Size item = m_pNextItem->getContentSize();
    // The button's centre lies half its size in from the right edge and directly below the strip.
    // With a frame 320 wide, a strip 50 high and a button 60 × 40, it is at x = 290, 70 below the
    // top.
    m_pNextItem->setPosition(w - 0.5f * item.width, h - SHUtilities::sizeOf(m_pTopStrip).height - 0.5f * item.height);
    m_pTopLayer->addChild(menu);
    SHUtilities::moveToWindowRight(m_pNextItem);
    // Hidden until changeTemperature reaches the fever, unless buildThermometer finds that the
    // step cannot be played.
    m_pNextItem->setVisible(false);
}

void WK_Temperature::buildBody()
{
    m_pBody = engine::Sprite::create(numbered("character_%d_shenti_1.png", m_nCharacter));
    if (m_pBody) {
        m_pBodyLayer->addChild(m_pBody, kBodyZ);
        const engine::Size body = m_pBody->getContentSize();
        // With a body picture 400 high, the centre sits at 240 − 40 = 200 in the 480 high frame.
        m_pBody->setPosition(0.5f * m_obDesignSize.width, 0.5f * m_obDesignSize.height - kBodyY * body.height);
    }
    // The kCold argument is fixed here. This scene takes the character from the shared service but
    // does not read the symptom stored there.
    m_pFaceRig = PatientFaceRig::create(PatientFaceRig::temperatureStyle(), m_nCharacter, kCold, m_pBody);
    m_pFaceRig->initCharacterExpression();
}

void WK_Temperature::buildThermometer()
{
    if ((m_pThermometer = JXTouchableSprite::spriteWithFileName("tool_wenduji.png"))) {
        m_pThermometer->setDelegate(this);
        m_pThermometer->setTouchEnabled(true);
        // With the anchor at the top left, positions set or read on this sprite mean its top-left
        // corner, including the home position and the point the eyes follow.
        m_pThermometer->setAnchorPoint(Vec2(0, 1));
        m_pThermometer->setScale(kToolScale);
        m_pThermometer->setTag(kThermometerTag);
        m_pThermometer->setPosition(kThermometerHome);
        m_pToolLayer->addChild(m_pThermometer);
    }
    engine::Sprite* mouth = getMouth();
    // No thermometer, or no mouth to put it in: no temperature can be taken, the step ends at once.
    if ((!m_pThermometer || !mouth) && m_pNextItem) m_pNextItem->setVisible(true);
    // The second thermometer is a separate picture inside the mouth. If it is missing, just the
    // preview and the measuring picture are lost: the code that fades it checks for null, and the
    // count still runs.
    if (!mouth || !(m_pThermometerInMouth = engine::Sprite::create("tool_wenduji_1.png"))) return;
    m_pThermometerInMouth->setAnchorPoint(Vec2(0, 1));
    m_pThermometerInMouth->setScale(kToolScale);
    // Opacity carries the state of this picture: 0 while the thermometer is away, kPreviewOpacity
    // while it is dragged over the mouth, 255 while measuring.
    m_pThermometerInMouth->setOpacity(0);
    const engine::Size m = mouth->getContentSize();
    // A character outside 1 to 4 takes the first entry, which keeps the index in range. For
    // character 2 and a mouth 50 × 20 the corner is at (27.5, 24), a little above the mouth's top
    // edge.
    const Vec2 at = kInMouth[(m_nCharacter >= 1 && m_nCharacter <= 4 ? m_nCharacter : 1) - 1];
    m_pThermometerInMouth->setPosition(at.x * m.width, at.y * m.height);
    mouth->addChild(m_pThermometerInMouth);
}

// ---- the eyes ----

void WK_Temperature::moveYanzhuToFollowToucheEvent(const Vec2& point, engine::Node* node)
{
    if (m_pFaceRig) m_pFaceRig->moveYanzhuToFollowToucheEvent(point, node);
}

void WK_Temperature::ccTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveYanzhuToFollowToucheEvent(SHUtilities::getLocationByTouchesInNode(touches, this), this);
}

void WK_Temperature::ccTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveYanzhuToFollowToucheEvent(SHUtilities::getLocationByTouchesInNode(touches, this), this);
}

void WK_Temperature::ccTouchesEnded(const engine::TouchSet&, engine::Event*) {}

// ---- the thermometer ----

bool WK_Temperature::isThermometerOverMouth() const
{
    engine::Sprite* mouth = getMouth();
    if (!mouth || !m_pThermometer || !m_pThermometer->getParent()) return false;
    const engine::Size size = m_pThermometer->getContentSize();
    // The tip goes through world coordinates because the thermometer and the mouth hang in
    // different layers. The conversions also take in the thermometer's 0.75 scale and the layers'
    // own scaling, which a comparison of raw positions would miss.
    const Vec2 tip = m_pThermometer->convertToWorldSpace({kTipX * size.width, kTipY * size.height});
    const Vec2 p = mouth->convertToNodeSpace(tip);
    const engine::Size m = mouth->getContentSize();
    // A mouth 50 × 20 gives a rectangle from (−10, −4) with size 70 × 28, so tips from x −10 to 60
    // and y −4 to 24 count as over the mouth.
    const engine::Rect grown{-kMouthMargin * m.width, -kMouthMargin * m.height, (1 + 2 * kMouthMargin) * m.width,
                             (1 + 2 * kMouthMargin) * m.height};
    return grown.containsPoint(p);
}

void WK_Temperature::didStartMovingSprite(JXTouchableSprite* sprite)
{
    moveYanzhuToFollowToucheEvent(sprite->getPosition(), sprite->getParent());
}

void WK_Temperature::didMoveSprite(JXTouchableSprite* sprite)
{
    // While the thermometer is dragged, the eyes follow it. Its position is in its parent's
    // coordinates, so the parent is passed along as the node the point belongs to.
    moveYanzhuToFollowToucheEvent(sprite->getPosition(), sprite->getParent());
    if (sprite != m_pThermometer) return;
    if (isThermometerOverMouth()) {
        // The flag is what didEndMovingSprite goes by. The release does not test the position
        // again but uses the result of the last move.
        m_bOverMouth = true;
        readyToPutInThermomter();
    } else {
        m_bOverMouth = false;
        returnToOriginalStatus();
    }
}

void WK_Temperature::didEndMovingSprite(JXTouchableSprite* sprite)
{
    if (sprite != m_pThermometer) return;
    if (m_bOverMouth) {
        beginMeasuredTemperature();
    } else {
        m_pThermometer->setVisible(true);
        m_pThermometer->setPosition(kThermometerHome);
    }
}

void WK_Temperature::readyToPutInThermomter()
{
    if (m_pThermometerInMouth) m_pThermometerInMouth->setOpacity(kPreviewOpacity);
}

void WK_Temperature::returnToOriginalStatus()
{
    if (m_pThermometerInMouth) m_pThermometerInMouth->setOpacity(0);
}

void WK_Temperature::beginMeasuredTemperature()
{
    // A later drop must not add a second bar and label or schedule the count again.
    if (m_bMeasuring) return;
    m_bMeasuring = true;
    hintClear();
    if (m_pThermometerInMouth) m_pThermometerInMouth->setOpacity(255);
    // The dragged thermometer is hidden and not removed. The one in the mouth, now fully opaque,
    // takes its place.
    if (m_pThermometer) m_pThermometer->setVisible(false);

    if ((m_pNumberBar = engine::Sprite::create("tool_nubmerbar.png"))) {
        m_obBarSize = m_pNumberBar->getContentSize();
        // Half its own size from the layer's origin puts the centred bar into the lower-left
        // corner of the tool layer.
        m_pNumberBar->setPosition(0.5f * m_obBarSize.width, 0.5f * m_obBarSize.height);
        m_pToolLayer->addChild(m_pNumberBar, kBarZ);
    }
    if ((m_pLabel = JXImageLabelSprite::node())) {
        // The label draws text as pictures, one for each mapped character. getShownText uses just
        // digits, the point and "d", so a new character there also needs a mapping here.
        for (int digit = 0; digit <= 9; ++digit)
            m_pLabel->mapTextWithImageName(std::to_string(digit).c_str(), numbered(kDigitPattern, digit).c_str());
        m_pLabel->mapTextWithImageName(".", kPointPicture);
        m_pLabel->mapTextWithImageName("d", kDegreePicture);
        // The label is a sibling of the bar, not its child. The same fractions still work because
        // the bar's corner is at the layer's origin: a bar 100 × 40 puts the label at (50, 12).
        m_pLabel->setPosition(kLabelInBar.x * m_obBarSize.width, kLabelInBar.y * m_obBarSize.height);
        m_pToolLayer->addChild(m_pLabel, kLabelZ);
    }
    schedule(schedule_selector(WK_Temperature::changeTemperature), kCountInterval);
}

void WK_Temperature::changeTemperature(float)
{
    // The step comes before the drawing, so the start reading itself is not shown. A start of 370
    // becomes 371, split into "37" and "1" and shown as "37.1d".
    ++m_nReading;
    m_obWholePart = std::to_string(m_nReading / 10);
    m_obTenthsPart = std::to_string(m_nReading % 10);
    if (m_pLabel)
        m_pLabel->setTextWithSpace(getShownText().c_str(), 0, JXImageLabelSprite::kFileTypeImage,
                                   JXImageLabelSprite::kAlignCenter);
    // Steps of one tenth end exactly on the fever: from 365 to 380 the count takes 15 steps. It
    // then unschedules itself, so the last text stays on the label.
    if (m_nReading >= m_nFever) {
        unschedule(schedule_selector(WK_Temperature::changeTemperature));
        if (m_pNextItem) m_pNextItem->setVisible(true);
        hintTap(m_pNextItem);
    }
}

std::string WK_Temperature::getShownText() const
{
    if (m_obWholePart.empty()) return "";
    return m_obWholePart + "." + m_obTenthsPart + "d";
}

void WK_Temperature::toNextScene(engine::Ref*)
{
    engine::AudioEngine::getInstance()->playEffect(kClick);
    // Further taps during the fade still click, but they do not build and start the next scene a
    // second time.
    if (m_bLeaving) return;
    m_bLeaving = true;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeToNext, WK_ShouBieZhaDiaoZhenScene::scene()));
}
