// The microscope.
#include "game/clinic/MicroscopeScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/clinic/HandDripScene.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/SceneLayout.h"
#include "game/scenekit/WanderingSprite.h"

#include <algorithm>
#include <cstdlib>

namespace clinic {

using engine::Vec2;

namespace {

constexpr const char* kClick = "main_button.wav";
constexpr const char* kBlackPicture = "xianwei_blackbg.png";
constexpr const char* kSpecimenBackPicture = "xianwei_bg3.png";
constexpr const char* kViewPicture = "xianwei_bg2.png";
constexpr const char* kSpecimenFrontPicture = "xianwei_bg1.png";
constexpr const char* kMicroscopePicture = "tool_xianweijing.png";
constexpr const char* kCellPicture = "xianwei_xibao.png";
constexpr const char* kGermPicture = "xianwei_bingdu.png";

// Layout in the 320 × 480 frame (design units, or fractions where said).
constexpr Vec2 kMiddle{160, 240};
constexpr Vec2 kMicroscopeAt{0.8f * 320, 0.18f * 480};
// The specimen's reach: x within this of the middle, y as fractions of the view's width.
constexpr float kReachX = 320.0f / 18.0f;
constexpr float kLowY = 0.9f, kHighY = 1.3f;
// Cells and germs sit on a grid of kGrid × kGrid points of the view, from 0 to 0.9 of its size.
constexpr int kGrid = 10;

// A picture of the scene's atlas by its frame name, else from its own file.
engine::Sprite* pictureSprite(const char* name)
{
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(name)) return engine::Sprite::createWithSpriteFrameName(name);
    return engine::Sprite::create(name);
}

float clampTo(float value, float low, float high)
{
    if (value <= low) return low;
    if (value >= high) return high;
    return value;
}

} // namespace

engine::Scene* MicroscopeScene::scene()
{
    engine::log("~~~~ 01 scene ~~~~");
    engine::Scene* scene = buildScene<MicroscopeScene>(kBlackPicture);
    engine::log("~~~~ 02 scene ~~~~");
    return scene;
}

MicroscopeScene* MicroscopeScene::create() { return initOrDelete(new MicroscopeScene()); }

MicroscopeScene::~MicroscopeScene() { engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kAtlas); }

void MicroscopeScene::onEnter()
{
    kit::GameScene::onEnter();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    kit::BackgroundLayer* background = nullptr;
    if (getParent())
        for (engine::Node* sibling : getParent()->getChildren())
            if ((background = dynamic_cast<kit::BackgroundLayer*>(sibling))) break;
    m_pHiddenBackground = background ? background->getBackgroundSprite() : nullptr;
    if (!renderer || !m_pHiddenBackground || !m_pHiddenBackground->isVisible()) {
        m_pHiddenBackground = nullptr;
        return;
    }
    renderer->setClearColor(engine::RgbaF(kBlackColour.r / 255.0f, kBlackColour.g / 255.0f, kBlackColour.b / 255.0f, 1));
    m_pHiddenBackground->setVisible(false);
}

void MicroscopeScene::onExit()
{
    if (m_pHiddenBackground) {
        m_pHiddenBackground->setVisible(true);
        m_pHiddenBackground = nullptr;
        if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
            renderer->setClearColor(engine::RgbaF(0, 0, 0, 1));
    }
    kit::GameScene::onExit();
}

bool MicroscopeScene::init()
{
    if (!kit::GameScene::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
    m_obLastTouch = Vec2(0, 0);
    std::srand(static_cast<unsigned>(engine::currentTimeSeconds()));
    m_nCount = kMinCount + std::rand() % kCountSpread;
    m_obDesignSize = kit::SceneLayout::kDesignFrame;
    m_bLeaving = false;

    // Made in the order the scene adds them (after the background and this layer).
    m_pBackLayer = createContentLayer(0);
    m_pMiddleLayer = createContentLayer(0);
    m_pFrontLayer = createContentLayer(0);
    m_pTopLayer = createContentLayer(0);
    if (!m_pBackLayer || !m_pMiddleLayer || !m_pFrontLayer || !m_pTopLayer) return false;
    kit::SceneLayout::scaleLayerToMiddleTop(m_pTopLayer, m_obDesignSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_pBackLayer, m_obDesignSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_pMiddleLayer, m_obDesignSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_pFrontLayer, m_obDesignSize);

    buildTop();
    buildBack();
    buildMiddle();
    buildFront();
    initCell();
    setTouchEnabled(true);
    return true;
}

void MicroscopeScene::buildTop()
{
    const float w = m_obDesignSize.width, h = m_obDesignSize.height;
    engine::Sprite* strip = engine::Sprite::create("ui_advert.png");
    const float stripHeight = kit::SceneLayout::sizeOf(strip).height;
    if (strip) {
        strip->setPosition(w * 0.5f, h - 0.5f * stripHeight);
        m_pTopLayer->addChild(strip);
        kit::SceneLayout::spanWindowWidth(strip);
    }
    m_pNextItem = engine::ImageMenuItem::create("next1.png", "next2.png", this,
                                                menu_selector(MicroscopeScene::toNextScene));
    if (!m_pNextItem) return;
    m_pNextItem->setTag(kNextButtonTag);
    engine::Menu* menu = engine::Menu::createWithItem(m_pNextItem);
    menu->setPosition(0, 0);
    m_pTopLayer->addChild(menu);
    const engine::Size item = m_pNextItem->getContentSize();
    m_pNextItem->setPosition(w - 0.5f * item.width, h - stripHeight - 0.5f * item.height);
    kit::SceneLayout::moveToWindowRight(m_pNextItem);
}

void MicroscopeScene::buildBack()
{
    // The background is the same plain picture and fills the window: no second copy here.
    if ((m_pSpecimenBack = engine::Sprite::create(kSpecimenBackPicture))) {
        m_pSpecimenBack->setPosition(kMiddle);
        m_pBackLayer->addChild(m_pSpecimenBack);
    }
}

void MicroscopeScene::buildMiddle()
{
    if (!(m_pView = pictureSprite(kViewPicture))) return;
    m_pView->setPosition(kMiddle);
    m_pView->setOpacity(0);
    m_pMiddleLayer->addChild(m_pView);
}

void MicroscopeScene::buildFront()
{
    if ((m_pSpecimenFront = engine::Sprite::create(kSpecimenFrontPicture))) {
        m_pSpecimenFront->setPosition(kMiddle);
        m_pFrontLayer->addChild(m_pSpecimenFront);
        if (engine::Sprite* rim = pictureSprite(kViewPicture)) {
            const engine::Size front = m_pSpecimenFront->getContentSize();
            rim->setPosition(front.width * 0.5f, front.height * 0.5f);
            m_pSpecimenFront->addChild(rim);
        }
    }
    if ((m_pMicroscope = pictureSprite(kMicroscopePicture))) {
        m_pMicroscope->setPosition(kMicroscopeAt);
        m_pFrontLayer->addChild(m_pMicroscope);
    }
}

void MicroscopeScene::initCell()
{
    if (m_nCount < 1 || !m_pView) return;
    const engine::Size view = m_pView->getContentSize();
    // One grid point, from two fresh random numbers drawn x first.
    auto gridPoint = [&view] {
        const int rx = std::rand(), ry = std::rand();
        return Vec2(view.width * static_cast<float>(rx % kGrid) * 0.1f,
                    view.height * static_cast<float>(ry % kGrid) * 0.1f);
    };
    for (int32_t i = 0; i < m_nCount; ++i) {
        for (const char* picture : {kCellPicture, kGermPicture}) {
            const Vec2 at = gridPoint();
            if (kit::WanderingSprite* sprite = kit::WanderingSprite::initSprite(picture)) {
                sprite->setPosition(at);
                m_pView->addChild(sprite);
            }
        }
    }
}

engine::Rect MicroscopeScene::getSpecimenBounds() const
{
    const float v = kit::SceneLayout::sizeOf(m_pView).width;
    return {kMiddle.x - kReachX, kLowY * v, 2 * kReachX, (kHighY - kLowY) * v};
}

Vec2 MicroscopeScene::clampSpecimen(const Vec2& wanted) const
{
    const engine::Rect bounds = getSpecimenBounds();
    return {clampTo(wanted.x, bounds.getMinX(), bounds.getMaxX()),
            clampTo(wanted.y, bounds.getMinY(), bounds.getMaxY())};
}

void MicroscopeScene::moveSpecimenTo(const Vec2& position)
{
    if (m_pSpecimenFront) m_pSpecimenFront->setPosition(position);
    if (m_pSpecimenBack) m_pSpecimenBack->setPosition(position);
}

void MicroscopeScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    m_obLastTouch = kit::SceneLayout::getLocationByTouchesInNode(touches, m_pFrontLayer);
}

void MicroscopeScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    const Vec2 p = kit::SceneLayout::getLocationByTouchesInNode(touches, m_pFrontLayer);
    // Without the front picture the back one carries the position.
    const engine::Sprite* carrier = m_pSpecimenFront ? m_pSpecimenFront : m_pSpecimenBack;
    const Vec2 from = carrier ? carrier->getPosition() : kMiddle;
    moveSpecimenTo(clampSpecimen(Vec2(from.x + p.x - m_obLastTouch.x, from.y + p.y - m_obLastTouch.y)));
    m_obLastTouch = p;
}

void MicroscopeScene::onTouchesEnded(const engine::TouchSet&, engine::Event*) {}

void MicroscopeScene::toNextScene(engine::Ref*)
{
    if (m_bLeaving) return;
    engine::AudioEngine::getInstance()->playEffect(kClick);
    m_bLeaving = true;
    engine::Director::getInstance()->replaceScene(
        engine::FadeTransition::create(kFadeToNext, HandDripScene::scene()));
}

void MicroscopeScene::didStartMovingSprite(kit::DraggableSprite*) {}
void MicroscopeScene::didMoveSprite(kit::DraggableSprite*) {}
void MicroscopeScene::didEndMovingSprite(kit::DraggableSprite*) {}

} // namespace clinic
