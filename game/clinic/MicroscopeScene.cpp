// The microscope.
#include "game/clinic/MicroscopeScene.h"

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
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
#include "game/clinic/ChainTable.h"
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
    if (engine::SpriteFrameCache::instance()->findSpriteFrame(name)) return engine::make<engine::Sprite>(engine::FrameName{name});
    return engine::make<engine::Sprite>(name);
}

float clampTo(float value, float low, float high)
{
    if (value <= low) return low;
    if (value >= high) return high;
    return value;
}

} // namespace

const kit::SceneKind MicroscopeScene::kScene = kit::registerScene("microscope", &MicroscopeScene::scene);

engine::Scene* MicroscopeScene::scene()
{
    engine::log("~~~~ 01 scene ~~~~");
    engine::Scene* scene = buildScene<MicroscopeScene>(kBlackPicture);
    engine::log("~~~~ 02 scene ~~~~");
    return scene;
}

MicroscopeScene::~MicroscopeScene() { engine::SpriteFrameCache::instance()->removeSpriteFramesFromFile(kAtlas); }

void MicroscopeScene::onEnter()
{
    kit::GameScene::onEnter();
    engine::Renderer* renderer = engine::SceneRunner::instance()->getRenderer();
    kit::BackgroundLayer* background = nullptr;
    if (getParent())
        for (engine::Node* sibling : getParent()->getChildren())
            if ((background = dynamic_cast<kit::BackgroundLayer*>(sibling))) break;
    m_hiddenBackground = background ? background->getBackgroundSprite() : nullptr;
    if (!renderer || !m_hiddenBackground || !m_hiddenBackground->isVisible()) {
        m_hiddenBackground = nullptr;
        return;
    }
    renderer->setClearColor(engine::RgbaF(kBlackColour.r / 255.0f, kBlackColour.g / 255.0f, kBlackColour.b / 255.0f, 1));
    m_hiddenBackground->setVisible(false);
}

void MicroscopeScene::onExit()
{
    if (m_hiddenBackground) {
        m_hiddenBackground->setVisible(true);
        m_hiddenBackground = nullptr;
        if (engine::Renderer* renderer = engine::SceneRunner::instance()->getRenderer())
            renderer->setClearColor(engine::RgbaF(0, 0, 0, 1));
    }
    kit::GameScene::onExit();
}

bool MicroscopeScene::init()
{
    if (!kit::GameScene::init()) return false;
    engine::SpriteFrameCache::instance()->addSpriteFramesWithFile(kAtlas);
    m_lastTouch = Vec2(0, 0);
    std::srand(static_cast<unsigned>(engine::currentTimeSeconds()));
    m_count = kMinCount + std::rand() % kCountSpread;
    m_designSize = kit::SceneLayout::kDesignFrame;
    m_leaving = false;

    // Made in the order the scene adds them (after the background and this layer).
    m_backLayer = createContentLayer(0);
    m_middleLayer = createContentLayer(0);
    m_frontLayer = createContentLayer(0);
    m_topLayer = createContentLayer(0);
    if (!m_backLayer || !m_middleLayer || !m_frontLayer || !m_topLayer) return false;
    kit::SceneLayout::scaleLayerToMiddleTop(m_topLayer, m_designSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_backLayer, m_designSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_middleLayer, m_designSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_frontLayer, m_designSize);

    buildTop();
    buildBack();
    buildMiddle();
    buildFront();
    initCell();
    setTouchEnabled(true);
    // The specimen is only to be looked at: a child who waits is shown the next button.
    createGestureHint();
    hintTap(m_nextItem);
    return true;
}

void MicroscopeScene::buildTop()
{
    const float w = m_designSize.width, h = m_designSize.height;
    engine::Sprite* strip = engine::make<engine::Sprite>("ui_advert.png");
    const float stripHeight = kit::SceneLayout::sizeOf(strip).height;
    if (strip) {
        strip->setPosition(w * 0.5f, h - 0.5f * stripHeight);
        m_topLayer->addChild(strip);
        kit::SceneLayout::spanWindowWidth(strip);
    }
    m_nextItem = engine::make<engine::ImageMenuItem>("next1.png", "next2.png",
                                               [this](engine::MenuItem* item) { toNextScene(item); });
    if (!m_nextItem) return;
    m_nextItem->setTag(kNextButtonTag);
    m_nextItem->setName("next");
    engine::Menu* menu = engine::make<engine::Menu>(m_nextItem);
    menu->setPosition(0, 0);
    m_topLayer->addChild(menu);
    const engine::Size item = m_nextItem->getContentSize();
    m_nextItem->setPosition(w - 0.5f * item.width, h - stripHeight - 0.5f * item.height);
    kit::SceneLayout::moveToWindowRight(m_nextItem);
}

void MicroscopeScene::buildBack()
{
    // The background is the same plain picture and fills the window: no second copy here.
    if ((m_specimenBack = engine::make<engine::Sprite>(kSpecimenBackPicture))) {
        m_specimenBack->setPosition(kMiddle);
        m_backLayer->addChild(m_specimenBack);
    }
}

void MicroscopeScene::buildMiddle()
{
    if (!(m_view = pictureSprite(kViewPicture))) return;
    m_view->setPosition(kMiddle);
    m_view->setOpacity(0);
    m_middleLayer->addChild(m_view);
}

void MicroscopeScene::buildFront()
{
    if ((m_specimenFront = engine::make<engine::Sprite>(kSpecimenFrontPicture))) {
        m_specimenFront->setName("specimen");
        m_specimenFront->setPosition(kMiddle);
        m_frontLayer->addChild(m_specimenFront);
        if (engine::Sprite* rim = pictureSprite(kViewPicture)) {
            const engine::Size front = m_specimenFront->getContentSize();
            rim->setPosition(front.width * 0.5f, front.height * 0.5f);
            m_specimenFront->addChild(rim);
        }
    }
    if ((m_microscope = pictureSprite(kMicroscopePicture))) {
        m_microscope->setPosition(kMicroscopeAt);
        m_frontLayer->addChild(m_microscope);
    }
}

void MicroscopeScene::initCell()
{
    if (m_count < 1 || !m_view) return;
    const engine::Size view = m_view->getContentSize();
    // One grid point, from two fresh random numbers drawn x first.
    auto gridPoint = [&view] {
        const int rx = std::rand(), ry = std::rand();
        return Vec2(view.width * static_cast<float>(rx % kGrid) * 0.1f,
                    view.height * static_cast<float>(ry % kGrid) * 0.1f);
    };
    for (int32_t i = 0; i < m_count; ++i) {
        for (const char* picture : {kCellPicture, kGermPicture}) {
            const Vec2 at = gridPoint();
            if (kit::WanderingSprite* sprite = engine::make<clinic::kit::WanderingSprite>(picture)) {
                sprite->setPosition(at);
                m_view->addChild(sprite);
            }
        }
    }
}

engine::Rect MicroscopeScene::getSpecimenBounds() const
{
    const float v = kit::SceneLayout::sizeOf(m_view).width;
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
    if (m_specimenFront) m_specimenFront->setPosition(position);
    if (m_specimenBack) m_specimenBack->setPosition(position);
}

void MicroscopeScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    m_lastTouch = kit::SceneLayout::getLocationByTouchesInNode(touches, m_frontLayer);
}

void MicroscopeScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    const Vec2 p = kit::SceneLayout::getLocationByTouchesInNode(touches, m_frontLayer);
    // Without the front picture the back one carries the position.
    const engine::Sprite* carrier = m_specimenFront ? m_specimenFront : m_specimenBack;
    const Vec2 from = carrier ? carrier->getPosition() : kMiddle;
    moveSpecimenTo(clampSpecimen(Vec2(from.x + p.x - m_lastTouch.x, from.y + p.y - m_lastTouch.y)));
    m_lastTouch = p;
}

void MicroscopeScene::onTouchesEnded(const engine::TouchSet&, engine::Event*) {}

void MicroscopeScene::toNextScene(engine::Ref*)
{
    if (m_leaving) return;
    engine::AudioEngine::instance()->playEffect(kClick);
    engine::Scene* next = makeSceneAfter(kScene.id);
    if (!next) return;
    m_leaving = true;
    engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(kFadeToNext, next));
}

void MicroscopeScene::didStartMovingSprite(kit::DraggableSprite*) {}
void MicroscopeScene::didMoveSprite(kit::DraggableSprite*) {}
void MicroscopeScene::didEndMovingSprite(kit::DraggableSprite*) {}

} // namespace clinic
