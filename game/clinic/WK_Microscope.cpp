// The microscope.
#include "game/clinic/WK_Microscope.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/clinic/WK_ShouBieZhaDiaoZhenScene.h"
#include "game/scenekit/SHBgLayer.h"
#include "game/scenekit/SHUtilities.h"
#include "game/scenekit/WK_SpriteClass.h"

#include <algorithm>
#include <cstdlib>

using engine::Vec2;

namespace {

constexpr const char* kClick = "main_button.wav";
constexpr const char* kBlackPicture = "xianwei_blackbg.png";
constexpr const char* kSpecimenBackPicture = "xianwei_bg3.png";
// Used twice: as the transparent view that holds the cells, and as the rim fixed to the front of
// the specimen.
constexpr const char* kViewPicture = "xianwei_bg2.png";
constexpr const char* kSpecimenFrontPicture = "xianwei_bg1.png";
constexpr const char* kMicroscopePicture = "tool_xianweijing.png";
constexpr const char* kCellPicture = "xianwei_xibao.png";
constexpr const char* kGermPicture = "xianwei_bingdu.png";

// Layout in the 320 × 480 frame (design units, or fractions where said).
constexpr Vec2 kMiddle{160, 240};
// In design units this is (256, 86.4), the lower right of the frame.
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

engine::Scene* WK_Microscope::scene()
{
    engine::log("~~~~ 01 scene ~~~~");
    // The black picture becomes the background layer that onEnter looks for among the siblings.
    engine::Scene* scene = buildScene<WK_Microscope>(kBlackPicture);
    engine::log("~~~~ 02 scene ~~~~");
    return scene;
}

WK_Microscope* WK_Microscope::create() { return initOrDelete(new WK_Microscope()); }

// Takes back the atlas frames that init registered in the shared cache.
WK_Microscope::~WK_Microscope() { engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kAtlas); }

// Hides the plain background picture and has the renderer clear to kBlackColour in its place, so
// one picture fewer is drawn. The search is done here because the layer has no parent or siblings
// yet during init.
void WK_Microscope::onEnter()
{
    SHIAPScene::onEnter();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    SHBgLayer* background = nullptr;
    if (getParent())
        for (engine::Node* sibling : getParent()->getChildren())
            if ((background = dynamic_cast<SHBgLayer*>(sibling))) break;
    m_pHiddenBackground = background ? background->getBackgroundSprite() : nullptr;
    // A null m_pHiddenBackground means that nothing was hidden here. A background that was already
    // invisible is not recorded, so onExit will not show it by mistake.
    if (!renderer || !m_pHiddenBackground || !m_pHiddenBackground->isVisible()) {
        m_pHiddenBackground = nullptr;
        return;
    }
    // Colour bytes from 0 to 255 become fractions from 0 to 1, so 51 would give 0.2.
    renderer->setClearColor(engine::Color4F(kBlackColour.r / 255.0f, kBlackColour.g / 255.0f, kBlackColour.b / 255.0f, 1));
    m_pHiddenBackground->setVisible(false);
}

void WK_Microscope::onExit()
{
    // The clear colour belongs to the shared renderer and would carry over into the next scene, so
    // it goes back to opaque black. Clearing the pointer makes a second exit without an enter
    // change nothing.
    if (m_pHiddenBackground) {
        m_pHiddenBackground->setVisible(true);
        m_pHiddenBackground = nullptr;
        if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
            renderer->setClearColor(engine::Color4F(0, 0, 0, 1));
    }
    SHIAPScene::onExit();
}

bool WK_Microscope::init()
{
    if (!SHIAPScene::init()) return false;
    // Has to come before the build methods: pictureSprite looks in the frame cache first and falls
    // back to single files when a frame is not there.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
    m_obLastTouch = Vec2(0, 0);
    // The seed is in whole seconds, so two openings within the same second draw the same count and
    // the same places.
    std::srand(static_cast<unsigned>(engine::currentTimeSeconds()));
    // Gives kMinCount up to kMinCount + kCountSpread - 1. With 5 and 4, for example, that would be
    // 5 to 8.
    m_nCount = kMinCount + std::rand() % kCountSpread;
    m_obDesignSize = SHUtilities::kDesignFrame;
    m_bLeaving = false;

    // Made in the order the scene adds them (after the background and this layer).
    m_pBackLayer = createContentLayer(0);
    // All four layers share z 0, so only the order of creation puts the cells between the back and
    // front pictures and the button on top.
    m_pMiddleLayer = createContentLayer(0);
    m_pFrontLayer = createContentLayer(0);
    m_pTopLayer = createContentLayer(0);
    if (!m_pBackLayer || !m_pMiddleLayer || !m_pFrontLayer || !m_pTopLayer) return false;
    SHUtilities::scaleLayerToMiddleTop(m_pTopLayer, m_obDesignSize);
    SHUtilities::scaleLayerToMiddleBottom(m_pBackLayer, m_obDesignSize);
    SHUtilities::scaleLayerToMiddleBottom(m_pMiddleLayer, m_obDesignSize);
    SHUtilities::scaleLayerToMiddleBottom(m_pFrontLayer, m_obDesignSize);

    buildTop();
    buildBack();
    buildMiddle();
    buildFront();
    // Has to follow buildMiddle, since the cells become children of the view made there.
    initCell();
    setTouchEnabled(true);
    // The specimen is only to be looked at: a child who waits is shown the next button.
    createGestureHint();
    hintTap(m_pNextItem);
    return true;
}

void WK_Microscope::buildTop()
{
    const float w = m_obDesignSize.width, h = m_obDesignSize.height;
    engine::Sprite* strip = engine::Sprite::create("ui_advert.png");
    // Used for the strip and again for the button below it, so it is read before the strip is
    // spanned across the window.
    const float stripHeight = SHUtilities::sizeOf(strip).height;
    if (strip) {
        strip->setPosition(w * 0.5f, h - 0.5f * stripHeight);
        m_pTopLayer->addChild(strip);
        SHUtilities::spanWindowWidth(strip);
    }
    m_pNextItem = engine::MenuItemImage::create("next1.png", "next2.png", this,
                                                menu_selector(WK_Microscope::toNextScene));
    if (!m_pNextItem) return;
    m_pNextItem->setTag(kNextButtonTag);
    engine::Menu* menu = engine::Menu::createWithItem(m_pNextItem);
    menu->setPosition(0, 0);
    m_pTopLayer->addChild(menu);
    const engine::Size item = m_pNextItem->getContentSize();
    // With a frame of 320 × 480, a strip 50 high and a button of 60 × 40, the centre is at (290,
    // 410).
    m_pNextItem->setPosition(w - 0.5f * item.width, h - stripHeight - 0.5f * item.height);
    SHUtilities::moveToWindowRight(m_pNextItem);
}

void WK_Microscope::buildBack()
{
    // The background is the same plain picture and fills the window: no second copy here.
    if ((m_pSpecimenBack = engine::Sprite::create(kSpecimenBackPicture))) {
        m_pSpecimenBack->setPosition(kMiddle);
        m_pBackLayer->addChild(m_pSpecimenBack);
    }
}

void WK_Microscope::buildMiddle()
{
    if (!(m_pView = pictureSprite(kViewPicture))) return;
    m_pView->setPosition(kMiddle);
    // The view picture itself is not seen. It stays in the tree as the parent of the cells, and
    // its size sets both their grid and the specimen's reach.
    m_pView->setOpacity(0);
    m_pMiddleLayer->addChild(m_pView);
}

void WK_Microscope::buildFront()
{
    if ((m_pSpecimenFront = engine::Sprite::create(kSpecimenFrontPicture))) {
        m_pSpecimenFront->setPosition(kMiddle);
        m_pFrontLayer->addChild(m_pSpecimenFront);
        if (engine::Sprite* rim = pictureSprite(kViewPicture)) {
            const engine::Size front = m_pSpecimenFront->getContentSize();
            // A child's position counts from its parent's lower left corner, so half the size is
            // the middle. As a child, the rim follows the front picture when it is dragged.
            rim->setPosition(front.width * 0.5f, front.height * 0.5f);
            m_pSpecimenFront->addChild(rim);
        }
    }
    // Added to the layer and not to the specimen, so the microscope stays in place while the
    // specimen moves beneath it.
    if ((m_pMicroscope = pictureSprite(kMicroscopePicture))) {
        m_pMicroscope->setPosition(kMicroscopeAt);
        m_pFrontLayer->addChild(m_pMicroscope);
    }
}

// Scatters m_nCount pairs of one cell and one germ, so a count of 5 gives 10 sprites. Places are
// not checked against each other, and two sprites may share a grid point.
void WK_Microscope::initCell()
{
    if (m_nCount < 1 || !m_pView) return;
    const engine::Size view = m_pView->getContentSize();
    // One grid point, from two fresh random numbers drawn x first.
    auto gridPoint = [&view] {
        // Two declarators fix the order of the draws. As arguments of one call, the two rand()
        // calls could run in either order.
        const int rx = std::rand(), ry = std::rand();
        // A draw of 57 leaves 7, which is 0.7 of the size, or 140 on a view 200 wide.
        return Vec2(view.width * static_cast<float>(rx % kGrid) * 0.1f,
                    view.height * static_cast<float>(ry % kGrid) * 0.1f);
    };
    for (int32_t i = 0; i < m_nCount; ++i) {
        for (const char* picture : {kCellPicture, kGermPicture}) {
            // Drawn before the sprite is made, so a picture that fails to load still uses up its
            // two numbers and the other sprites keep their places.
            const Vec2 at = gridPoint();
            if (WK_SpriteClass* sprite = WK_SpriteClass::initSprite(picture)) {
                sprite->setPosition(at);
                m_pView->addChild(sprite);
            }
        }
    }
}

// Both ranges are in design units, and the y range too is measured by the view's width. With a
// view 200 wide, x runs from about 142.2 to 177.8 and y from 180 to 260.
engine::Rect WK_Microscope::getSpecimenBounds() const
{
    const float v = SHUtilities::sizeOf(m_pView).width;
    return {kMiddle.x - kReachX, kLowY * v, 2 * kReachX, (kHighY - kLowY) * v};
}

// The axes are limited separately, so a specimen held at one side can still slide up and down.
// With a view 200 wide, (150, 300) becomes (150, 260).
Vec2 WK_Microscope::clampSpecimen(const Vec2& wanted) const
{
    const engine::Rect bounds = getSpecimenBounds();
    return {clampTo(wanted.x, bounds.getMinX(), bounds.getMaxX()),
            clampTo(wanted.y, bounds.getMinY(), bounds.getMaxY())};
}

// Front and back lie in different layers that are scaled alike, so one position keeps them
// aligned. Either may be missing.
void WK_Microscope::moveSpecimenTo(const Vec2& position)
{
    if (m_pSpecimenFront) m_pSpecimenFront->setPosition(position);
    if (m_pSpecimenBack) m_pSpecimenBack->setPosition(position);
}

void WK_Microscope::ccTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    // Only remembers where the finger is, so a drag may start anywhere and the specimen does not
    // jump to it. The front layer's space is used because the specimen's position is given in it.
    m_obLastTouch = SHUtilities::getLocationByTouchesInNode(touches, m_pFrontLayer);
}

void WK_Microscope::ccTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    const Vec2 p = SHUtilities::getLocationByTouchesInNode(touches, m_pFrontLayer);
    // Without the front picture the back one carries the position.
    const engine::Sprite* carrier = m_pSpecimenFront ? m_pSpecimenFront : m_pSpecimenBack;
    const Vec2 from = carrier ? carrier->getPosition() : kMiddle;
    // Adds the finger's step since the last event. From (160, 240), a finger going from (100, 100)
    // to (110, 95) asks for (170, 235).
    moveSpecimenTo(clampSpecimen(Vec2(from.x + p.x - m_obLastTouch.x, from.y + p.y - m_obLastTouch.y)));
    // Moves on even when the specimen was held at a limit, so it follows at once when the finger
    // turns back.
    m_obLastTouch = p;
}

void WK_Microscope::ccTouchesEnded(const engine::TouchSet&, engine::Event*) {}

void WK_Microscope::toNextScene(engine::Ref*)
{
    // A further tap during the fade is ignored, which keeps the scene from being replaced twice.
    if (m_bLeaving) return;
    engine::AudioEngine::getInstance()->playEffect(kClick);
    m_bLeaving = true;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeToNext, WK_ShouBieZhaDiaoZhenScene::scene()));
}

void WK_Microscope::didStartMovingSprite(JXTouchableSprite*) {}
void WK_Microscope::didMoveSprite(JXTouchableSprite*) {}
void WK_Microscope::didEndMovingSprite(JXTouchableSprite*) {}
