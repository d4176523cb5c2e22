// The microscope.
#include "game/clinic/MicroscopeScene.h"

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Touch.h"
#include "engine/platform/TimeSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/SceneLayout.h"
#include "game/scenekit/WanderingSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace clinic {

using engine::Vec2;

namespace {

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
    // Back, middle and front layers, then the skeleton's top layer, in the order the scene adds them.
    if (!initTreatmentScene({.nextButtonShown = true, .desk = false, .plainLayers = 3})) return false;
    m_backLayer = getPlainLayer(0);
    m_middleLayer = getPlainLayer(1);
    m_frontLayer = getPlainLayer(2);
    engine::SpriteFrameCache::instance()->addSpriteFramesWithFile(kAtlas);
    m_lastTouch = Vec2(0, 0);
    std::srand(static_cast<unsigned>(engine::currentTimeSeconds()));
    m_count = kMinCount + std::rand() % kCountSpread;

    buildBack();
    buildMiddle();
    buildFront();
    initCell();
    setTouchEnabled(true);
    // The specimen is only to be looked at: a child who waits is shown the next button.
    hintTap(m_nextItem);
    return true;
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

namespace {

// The touch of that id in the set, or null.
engine::Touch* touchOf(const engine::TouchSet& touches, int id)
{
    for (engine::Touch* touch : touches)
        if (touch->getID() == id) return touch;
    return nullptr;
}

} // namespace

Vec2 MicroscopeScene::inFrontLayer(const engine::Touch* touch) const
{
    const Vec2 gl = engine::SceneRunner::instance()->convertToGL(touch->getLocationInView());
    return m_frontLayer ? m_frontLayer->convertToNodeSpace(gl) : gl;
}

void MicroscopeScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    // The finger that lands while none slides the specimen takes it; another is not a jump of it.
    if (touches.empty() || m_slideFinger != kNoFinger) return;
    m_slideFinger = touches.front()->getID();
    m_lastTouch = inFrontLayer(touches.front());
}

void MicroscopeScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    const engine::Touch* finger = touchOf(touches, m_slideFinger);
    if (!finger) return;
    const Vec2 p = inFrontLayer(finger);
    // Without the front picture the back one carries the position.
    const engine::Sprite* carrier = m_specimenFront ? m_specimenFront : m_specimenBack;
    const Vec2 from = carrier ? carrier->getPosition() : kMiddle;
    moveSpecimenTo(clampSpecimen(Vec2(from.x + p.x - m_lastTouch.x, from.y + p.y - m_lastTouch.y)));
    m_lastTouch = p;
}

bool MicroscopeScene::isCovered(const engine::Node* mover) const
{
    if (!m_view || !m_specimenFront || !mover || !m_specimenFront->isVisible() || m_specimenFront->getOpacity() != 255 ||
        !m_specimenFront->getParent() || !m_view->getParent())
        return false;
    // The front's centre, hole radius and corners in the view's space (both only moved and
    // scaled: their layers are pinned alike).
    const engine::Size front = m_specimenFront->getContentSize();
    auto inView = [this](Vec2 p) { return m_view->convertToNodeSpace(m_specimenFront->convertToWorldSpace(p)); };
    const Vec2 centre = inView({0.5f * front.width, 0.5f * front.height});
    const Vec2 edge = inView({(0.5f + kHoleRadius) * front.width, 0.5f * front.height});
    const Vec2 low = inView({0, 0}), high = inView({front.width, front.height});
    const float radius = std::hypot(edge.x - centre.x, edge.y - centre.y);
    // The farthest the mover's quad reaches from its position, whatever its turn.
    const engine::Size size = mover->getContentSize();
    const float scale = std::max(std::fabs(mover->getScaleX()), std::fabs(mover->getScaleY()));
    const float reach = scale * std::hypot(std::max(mover->getAnchorPoint().x, 1 - mover->getAnchorPoint().x) * size.width,
                                           std::max(mover->getAnchorPoint().y, 1 - mover->getAnchorPoint().y) * size.height);
    const Vec2 at = mover->getPosition();
    const bool insideFront = at.x - reach > std::min(low.x, high.x) && at.x + reach < std::max(low.x, high.x) &&
                             at.y - reach > std::min(low.y, high.y) && at.y + reach < std::max(low.y, high.y);
    return insideFront && std::hypot(at.x - centre.x, at.y - centre.y) - reach > radius;
}

void MicroscopeScene::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld)
{
    if (m_view)
        for (engine::Node* mover : m_view->getChildren()) mover->setOpacity(isCovered(mover) ? 0 : 255);
    TreatmentScene::visit(renderer, parentToWorld);
}

void MicroscopeScene::onTouchesEnded(const engine::TouchSet& touches, engine::Event*)
{
    if (touchOf(touches, m_slideFinger)) m_slideFinger = kNoFinger;
}

void MicroscopeScene::onTouchesCancelled(const engine::TouchSet& touches, engine::Event* event)
{
    onTouchesEnded(touches, event);
}

void MicroscopeScene::didStartMovingSprite(kit::DraggableSprite*) {}
void MicroscopeScene::didMoveSprite(kit::DraggableSprite*) {}
void MicroscopeScene::didEndMovingSprite(kit::DraggableSprite*) {}

} // namespace clinic
