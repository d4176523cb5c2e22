// The temperature scene.
#include "game/clinic/TemperatureScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/HandDripScene.h"
#include "game/scenekit/ImageLabelSprite.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/SceneLayout.h"

#include <cstdio>
#include <cstdlib>

namespace clinic {

using engine::Vec2;

namespace {

constexpr const char* kBackground = "bg_kanbing_end_start.png";
constexpr const char* kClick = "main_button.wav";
constexpr float kFadeToNext = 0.3f;
constexpr int kCold = 1;

// Reading and fever, tenths of a degree: base + r mod span.
constexpr int kStartBase = 360, kStartSpan = 11;
constexpr int kFeverBase = 380, kFeverSpan = 21;

// Layout in the 320 × 480 frame.
constexpr float kBodyY = 0.1f;                 // body centre 240 − this × body height
constexpr int kBodyZ = 1;
constexpr Vec2 kThermometerHome{0.5f * 320, 0.2f * 480};
constexpr float kToolScale = 0.75f;
constexpr int kBarZ = 2, kLabelZ = 3;
constexpr Vec2 kLabelInBar{0.5f, 0.3f};        // fractions of the bar's size
// The mouth's hit area for the thermometer's corner: the mouth grown by a fifth on every side.
constexpr float kMouthMargin = 0.2f;

// Where the thermometer in the mouth hangs (its top-left corner), fractions of the mouth's size.
constexpr Vec2 kInMouth[4] = {{0.64f, 0.9f}, {0.55f, 1.2f}, {0.62f, 1.1f}, {0.66f, 1.5f}};

// The label's pictures: digits, the point and the degree sign.
constexpr const char* kDigitPattern = "bx_djz_%d.png";
constexpr const char* kPointPicture = "zd.png";
constexpr const char* kDegreePicture = "zdu.png";

std::string numbered(const char* pattern, int n)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

} // namespace

engine::Scene* TemperatureScene::scene()
{
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Scene* scene = engine::Scene::create();
    kit::BackgroundLayer* background = kit::BackgroundLayer::layerWithFile(kBackground);
    if (background) scene->addChild(background, 0);
    TemperatureScene* layer = create();
    if (!layer) {
        engine::log("TemperatureScene: the scene layer could not be built");
        return scene;
    }
    layer->m_pBgLayer = background;
    scene->addChild(layer, 0);
    layer->addContentLayersToScene(scene);
    return scene;
}

TemperatureScene* TemperatureScene::create() { return initOrDelete(new TemperatureScene()); }

Vec2 TemperatureScene::thermometerHome() { return kThermometerHome; }

bool TemperatureScene::init()
{
    if (!kit::GameScene::init()) return false;
    m_bOverMouth = m_bMeasuring = m_bLeaving = false;
    m_obDesignSize = kit::SceneLayout::kDesignFrame;
    m_nCharacter = GameState::getGameInstance()->m_nCharacter;

    std::srand(unsigned(engine::currentTimeSeconds()));
    m_nReading = kStartBase + std::rand() % kStartSpan;
    m_nFever = kFeverBase + std::rand() % kFeverSpan;

    // In the order the scene receives them, after the background and this layer.
    m_pBodyLayer = createContentLayer(0);
    m_pToolLayer = createContentLayer(0);
    m_pTopLayer = createContentLayer(0);
    if (!m_pBodyLayer || !m_pToolLayer || !m_pTopLayer) return false;
    kit::SceneLayout::scaleLayerToMiddleTop(m_pTopLayer, m_obDesignSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_pBodyLayer, m_obDesignSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_pToolLayer, m_obDesignSize);

    buildTop();
    buildBody();
    buildThermometer();
    setTouchEnabled(true);
    // The thermometer is held at its top end, which goes into the mouth.
    createGestureHint();
    hintDrag(m_pThermometer, getMouth(), {0.3f, 0.85f});
    return true;
}

void TemperatureScene::buildTop()
{
    const float w = m_obDesignSize.width, h = m_obDesignSize.height;
    if ((m_pTopStrip = engine::Sprite::create("ui_advert.png"))) {
        m_pTopLayer->addChild(m_pTopStrip);
        m_pTopStrip->setAnchorPoint(Vec2(0, 1));
        m_pTopStrip->setPosition(0, h);
        kit::SceneLayout::spanWindowWidth(m_pTopStrip);
    }
    kit::SceneLayout::fitUnderTop(m_pBodyLayer, kit::SceneLayout::kPatientHairTop, kit::SceneLayout::sizeOf(m_pTopStrip).height);
    m_pNextItem = engine::ImageMenuItem::create("next1.png", "next2.png", this,
                                                menu_selector(TemperatureScene::toNextScene));
    if (!m_pNextItem) return;
    m_pNextItem->setTag(kNextTag);
    engine::Menu* menu = engine::Menu::createWithItem(m_pNextItem);
    menu->setPosition(0, 0);
    const engine::Size item = m_pNextItem->getContentSize();
    m_pNextItem->setPosition(w - 0.5f * item.width, h - kit::SceneLayout::sizeOf(m_pTopStrip).height - 0.5f * item.height);
    m_pTopLayer->addChild(menu);
    kit::SceneLayout::moveToWindowRight(m_pNextItem);
    m_pNextItem->setVisible(false);
}

void TemperatureScene::buildBody()
{
    m_pBody = engine::Sprite::create(numbered("character_%d_shenti_1.png", m_nCharacter));
    if (m_pBody) {
        m_pBodyLayer->addChild(m_pBody, kBodyZ);
        const engine::Size body = m_pBody->getContentSize();
        m_pBody->setPosition(0.5f * m_obDesignSize.width, 0.5f * m_obDesignSize.height - kBodyY * body.height);
    }
    m_pFaceRig = PatientFaceRig::create(PatientFaceRig::temperatureStyle(), m_nCharacter, kCold, m_pBody);
    m_pFaceRig->initCharacterExpression();
}

void TemperatureScene::buildThermometer()
{
    if ((m_pThermometer = kit::DraggableSprite::spriteWithFileName("tool_wenduji.png"))) {
        m_pThermometer->setDelegate(this);
        m_pThermometer->setTouchEnabled(true);
        m_pThermometer->setAnchorPoint(Vec2(0, 1));
        m_pThermometer->setScale(kToolScale);
        m_pThermometer->setTag(kThermometerTag);
        m_pThermometer->setPosition(kThermometerHome);
        m_pToolLayer->addChild(m_pThermometer);
    }
    engine::Sprite* mouth = getMouth();
    // No thermometer, or no mouth to put it in: no temperature can be taken, the step ends at once.
    if ((!m_pThermometer || !mouth) && m_pNextItem) m_pNextItem->setVisible(true);
    if (!mouth || !(m_pThermometerInMouth = engine::Sprite::create("tool_wenduji_1.png"))) return;
    m_pThermometerInMouth->setAnchorPoint(Vec2(0, 1));
    m_pThermometerInMouth->setScale(kToolScale);
    m_pThermometerInMouth->setOpacity(0);
    const engine::Size m = mouth->getContentSize();
    const Vec2 at = kInMouth[(m_nCharacter >= 1 && m_nCharacter <= 4 ? m_nCharacter : 1) - 1];
    m_pThermometerInMouth->setPosition(at.x * m.width, at.y * m.height);
    mouth->addChild(m_pThermometerInMouth);
}

// ---- the eyes ----

void TemperatureScene::moveYanzhuToFollowToucheEvent(const Vec2& point, engine::Node* node)
{
    if (m_pFaceRig) m_pFaceRig->moveYanzhuToFollowToucheEvent(point, node);
}

void TemperatureScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveYanzhuToFollowToucheEvent(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
}

void TemperatureScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveYanzhuToFollowToucheEvent(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
}

void TemperatureScene::onTouchesEnded(const engine::TouchSet&, engine::Event*) {}

// ---- the thermometer ----

bool TemperatureScene::isThermometerOverMouth() const
{
    engine::Sprite* mouth = getMouth();
    if (!mouth || !m_pThermometer || !m_pThermometer->getParent()) return false;
    const Vec2 world = m_pThermometer->getParent()->convertToWorldSpace(m_pThermometer->getPosition());
    const Vec2 p = mouth->convertToNodeSpace(world);
    const engine::Size m = mouth->getContentSize();
    const engine::Rect grown{-kMouthMargin * m.width, -kMouthMargin * m.height, (1 + 2 * kMouthMargin) * m.width,
                             (1 + 2 * kMouthMargin) * m.height};
    return grown.containsPoint(p);
}

void TemperatureScene::didStartMovingSprite(kit::DraggableSprite* sprite)
{
    moveYanzhuToFollowToucheEvent(sprite->getPosition(), sprite->getParent());
}

void TemperatureScene::didMoveSprite(kit::DraggableSprite* sprite)
{
    moveYanzhuToFollowToucheEvent(sprite->getPosition(), sprite->getParent());
    if (sprite != m_pThermometer) return;
    if (isThermometerOverMouth()) {
        m_bOverMouth = true;
        readyToPutInThermomter();
    } else {
        m_bOverMouth = false;
        returnToOriginalStatus();
    }
}

void TemperatureScene::didEndMovingSprite(kit::DraggableSprite* sprite)
{
    if (sprite != m_pThermometer) return;
    if (m_bOverMouth) {
        beginMeasuredTemperature();
    } else {
        m_pThermometer->setVisible(true);
        m_pThermometer->setPosition(kThermometerHome);
    }
}

void TemperatureScene::readyToPutInThermomter()
{
    if (m_pThermometerInMouth) m_pThermometerInMouth->setOpacity(kPreviewOpacity);
}

void TemperatureScene::returnToOriginalStatus()
{
    if (m_pThermometerInMouth) m_pThermometerInMouth->setOpacity(0);
}

void TemperatureScene::beginMeasuredTemperature()
{
    if (m_bMeasuring) return;
    m_bMeasuring = true;
    hintClear();
    if (m_pThermometerInMouth) m_pThermometerInMouth->setOpacity(255);
    if (m_pThermometer) m_pThermometer->setVisible(false);

    if ((m_pNumberBar = engine::Sprite::create("tool_nubmerbar.png"))) {
        m_obBarSize = m_pNumberBar->getContentSize();
        m_pNumberBar->setPosition(0.5f * m_obBarSize.width, 0.5f * m_obBarSize.height);
        m_pToolLayer->addChild(m_pNumberBar, kBarZ);
    }
    if ((m_pLabel = kit::ImageLabelSprite::node())) {
        for (int digit = 0; digit <= 9; ++digit)
            m_pLabel->mapTextWithImageName(std::to_string(digit).c_str(), numbered(kDigitPattern, digit).c_str());
        m_pLabel->mapTextWithImageName(".", kPointPicture);
        m_pLabel->mapTextWithImageName("d", kDegreePicture);
        m_pLabel->setPosition(kLabelInBar.x * m_obBarSize.width, kLabelInBar.y * m_obBarSize.height);
        m_pToolLayer->addChild(m_pLabel, kLabelZ);
    }
    schedule(schedule_selector(TemperatureScene::changeTemperature), kCountInterval);
}

void TemperatureScene::changeTemperature(float)
{
    ++m_nReading;
    m_obWholePart = std::to_string(m_nReading / 10);
    m_obTenthsPart = std::to_string(m_nReading % 10);
    if (m_pLabel)
        m_pLabel->setTextWithSpace(getShownText().c_str(), 0, kit::ImageLabelSprite::kFileTypeImage,
                                   kit::ImageLabelSprite::kAlignCenter);
    if (m_nReading >= m_nFever) {
        unschedule(schedule_selector(TemperatureScene::changeTemperature));
        if (m_pNextItem) m_pNextItem->setVisible(true);
        hintTap(m_pNextItem);
    }
}

std::string TemperatureScene::getShownText() const
{
    if (m_obWholePart.empty()) return "";
    return m_obWholePart + "." + m_obTenthsPart + "d";
}

void TemperatureScene::toNextScene(engine::Ref*)
{
    engine::AudioEngine::getInstance()->playEffect(kClick);
    if (m_bLeaving) return;
    m_bLeaving = true;
    engine::Director::getInstance()->replaceScene(
        engine::FadeTransition::create(kFadeToNext, HandDripScene::scene()));
}

} // namespace clinic
