#include "game/draw/DrawScene.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ControlButton.h"
#include "game/app/DDConstant.h"
#include "game/app/DDLoadingIndicator.h"
#include "game/draw/Brush.h"
#include "game/draw/CPDropDownPopLayer.h"
#include "game/draw/DrawCleanPageQuestion.h"
#include "game/draw/DrawDoodle.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/DrawStampsMenu.h"
#include "game/draw/DrawTopBar.h"
#include "game/draw/DrawTopBarButton.h"
#include "game/draw/ResourcesLoader.h"

#include <algorithm>
#include <cmath>

namespace TovrelDraw {

namespace {

using engine::ControlEvent;

// The choices every visit starts from: the normal pen; colours 3, 6, 3, 1 (normal, light, double
// colour, chalk); widths 1.0, 0.5, 0.5, 1.0, 1.0 (normal, light, double colour, chalk, random).
constexpr DrawPensMenu::DataControl kInitialPenChoices{0, 3, 6, 3, 1, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f};

// The light pen's centre line.
constexpr engine::Color3B kLightPenCentre{255, 255, 255};

// Takes `node` out of its parent without stopping its actions: it belongs to the host.
void detach(engine::Node* node)
{
    if (node && node->getParent()) node->removeFromParentAndCleanup(false);
}

float topBarHeight() { return DrawScene::kTopBarHeight * DDConstant::s_scale; }

// Where a picture `extent` units tall, to be centred on `centre`, starts so that its lower edge
// lies on a whole pixel. The doodle is copied out of the canvas and back into the next visit's
// canvas at these offsets: a fraction of a pixel there would shift and blur it on every visit.
float wholePixelStart(float centre, float extent) { return std::floor(centre - extent * 0.5f + 0.5f); }

// A length in whole units. Window sizes in design units carry float error (320 × 2400 / 1080 ×
// 1080 / 320 is 319.99997): those count as the whole number they miss.
int wholeUnits(float length) { return static_cast<int>(std::floor(length + 1e-3f)); }

// The drawn size of a node that goes into the canvas or comes out of it.
engine::Size drawnSize(engine::Node* node)
{
    if (auto* texture = dynamic_cast<engine::RenderTexture*>(node))
        return engine::Size(float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    return node->getContentSize();
}

} // namespace

engine::Scene* DrawScene::scene(DrawSceneDelegate* delegate)
{
    engine::Scene* scene = engine::Scene::create();
    if (DrawScene* layer = DrawScene::create(delegate)) scene->addChild(layer);
    return scene;
}

DrawScene* DrawScene::create(DrawSceneDelegate* delegate)
{
    DDLoadingIndicator::showLoadingIndicator();
    auto* layer = new DrawScene();
    if (!layer->initWithDelegate(delegate)) {
        delete layer;
        // A failed build must not leave the busy indicator spinning over the host.
        DDLoadingIndicator::hideLoadingIndicator();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

DrawScene::~DrawScene()
{
    // The studio's own children go first, so the frames and textures only they use can be dropped.
    releaseHostPicture();
    removeAllChildrenWithCleanup(true);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : kAtlases) frames->removeSpriteFramesFromFile(atlas);
    frames->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void DrawScene::releaseHostPicture()
{
    if (m_pBackgroundNode && m_pBackgroundNode->getParent() == this) removeChild(m_pBackgroundNode.get(), false);
}

void DrawScene::cleanup()
{
    releaseHostPicture();
    engine::Layer::cleanup();
}

bool DrawScene::initWithDelegate(DrawSceneDelegate* delegate)
{
    DrawScene::setDrawDelegate(delegate);
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);

    m_nSelectedButtonType = DrawTopBar::kSelectedPen;
    m_obPenChoices = kInitialPenChoices;
    m_nSelectedStampIndex = 0;
    m_fEraserScale = kEraserScale;

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : kAtlases) frames->addSpriteFramesWithFile(atlas);

    const engine::Size size = getContentSize();
    const float barHeight = topBarHeight();
    const float areaHeight = size.height - barHeight;

    m_pDrawTopBar = DrawTopBar::create(size.width, barHeight);
    if (!m_pDrawTopBar) return false;
    m_pDrawTopBar->setContentSize(engine::Size(size.width, barHeight));
    m_pDrawTopBar->setAnchorPoint(engine::Vec2(0, 0));
    m_pDrawTopBar->setPosition(engine::Vec2(0, areaHeight));
    loadTopbarPenButton();
    loadTopbarStampButton();
    if (engine::ControlButton* back = m_pDrawTopBar->getBackButton())
        back->addTargetWithActionForControlEvents(this, control_selector(DrawScene::backButtonPressedCallback),
                                                  ControlEvent::TouchUpInside);
    if (DrawTopBarButton* eraser = m_pDrawTopBar->getEraserButton())
        eraser->addTargetWithActionForControlEvents(this, control_selector(DrawScene::eraserButtonPressedCallback),
                                                    ControlEvent::TouchUpInside);
    if (engine::ControlButton* undo = m_pDrawTopBar->getUndoButton())
        undo->addTargetWithActionForControlEvents(this, control_selector(DrawScene::undoButtonPressedCallback),
                                                  ControlEvent::TouchUpInside);
    if (engine::ControlButton* clean = m_pDrawTopBar->getCleanPageButton())
        clean->addTargetWithActionForControlEvents(this, control_selector(DrawScene::cleanPageButtonPressedCallback),
                                                   ControlEvent::TouchUpInside);
    addChild(m_pDrawTopBar, 3);

    loadBackground();

    // The canvas is whole pixels big (one per unit) with its lower-left corner on the scene
    // origin, so a touch's scene point is its pixel.
    const int canvasWidth = wholeUnits(size.width), canvasHeight = wholeUnits(areaHeight);
    m_pDrawPenCanvas = DrawPenCanvas::create(canvasWidth, canvasHeight);
    engine::Node* cover = m_pDrawDelegate ? m_pDrawDelegate->coverDoodleNode(this) : nullptr;
    if (cover) {
        setDoodleCoverNode(cover);
        detach(cover);
    }
    if (m_pDrawPenCanvas) {
        m_pDrawPenCanvas->setPosition(engine::Vec2(canvasWidth * 0.5f, canvasHeight * 0.5f));
        if (cover) {
            const engine::Vec2 centre = pictureCentre();
            const engine::Size drawn = drawnSize(cover);
            m_pDrawPenCanvas->setStartNode(
                cover, engine::Vec2(wholePixelStart(centre.x, drawn.width) + drawn.width * 0.5f,
                                    wholePixelStart(centre.y, drawn.height) + drawn.height * 0.5f));
        }
        // The earlier visit's history goes on from the picture it left.
        if (auto* doodle = dynamic_cast<DrawDoodle*>(cover)) m_pDrawPenCanvas->setUndoHistory(doodle->getUndoHistory());
        addChild(m_pDrawPenCanvas, 2);
        loadBursh();
    }
    update(0);
    scheduleUpdate();

    DDLoadingIndicator::hideLoadingIndicator();
    return true;
}

void DrawScene::registerWithTouchDispatcher()
{
    if (!m_pDrawPenCanvas) return;
    engine::Director::getInstance()->getTouchDispatcher()->addStandardDelegate(m_pDrawPenCanvas, 0);
}

void DrawScene::loadBackground()
{
    detach(m_pBackgroundNode.get());
    if (!m_pDrawDelegate) return;
    engine::Node* background = m_pDrawDelegate->backgroundNode(this);
    if (!background) return;
    setBackgroundNode(background);
    detach(background);
    float scale = 1;
    m_hostShowsPicture = m_pDrawDelegate->pictureShownAt(&m_pictureCentre, &scale);
    if (m_hostShowsPicture) background->setScale(scale);
    background->setPosition(pictureCentre());
    addChild(background, 1);
}

engine::Vec2 DrawScene::pictureCentre() const
{
    // Where the host showed it: the child draws on what it saw, where it saw it.
    if (m_hostShowsPicture) return m_pictureCentre;
    const engine::Size size = getContentSize();
    engine::Vec2 centre(size.width * 0.5f, (size.height - topBarHeight()) * 0.5f);
    // On windows taller than the picture's frame it sits on the bottom edge, as the host shows
    // it, instead of leaving an empty band under it.
    if (const engine::Node* picture = m_pBackgroundNode.get()) {
        const float bottom = centre.y + picture->boundingBox().getMinY() - picture->getPositionY();
        if (bottom > 0) centre.y -= bottom;
    }
    return centre;
}

void DrawScene::loadBursh()
{
    if (!m_pDrawPenCanvas) return;
    ResourcesLoader* r = CPSingleton<ResourcesLoader>::instance();
    const DrawPensMenu::DataControl& c = m_obPenChoices;
    Brush* brush = nullptr;
    if (m_nSelectedButtonType == DrawTopBar::kSelectedStamp) {
        const auto& stamps = r->getStampFiles();
        Stamp* stamp = Stamp::create();
        stamp->setFileName(stamps[std::clamp(m_nSelectedStampIndex, 0, int(stamps.size()) - 1)].fileName);
        stamp->setScale(1.0f);
        brush = stamp;
    } else if (m_nSelectedButtonType == DrawTopBar::kSelectedEraser) {
        Eraser* eraser = Eraser::create();
        eraser->setScale(m_fEraserScale);
        brush = eraser;
    } else {
        switch (c.penType) {
        case 0: {
            NormalPen* pen = NormalPen::create();
            pen->setColor(r->getUsedColorAtIndex(c.normalPenColorIndex));
            pen->setScale(c.normalPenWidth);
            brush = pen;
            break;
        }
        case 1: {
            LightPen* pen = LightPen::create();
            const engine::Color3B color = r->getUsedColorAtIndex(c.lightPenColorIndex);
            pen->setMainColor(color);
            pen->setShadowColor(color);
            pen->setCenterColor(kLightPenCentre);
            pen->setScale(c.lightPenWidth);
            brush = pen;
            break;
        }
        case 2: {
            const auto& pairs = r->getDoubleColors();
            const DoubleColor& pair = pairs[std::clamp(c.doubleColorPenColorIndex, 0, int(pairs.size()) - 1)];
            DoubleColorPen* pen = DoubleColorPen::create();
            pen->setInsideColor(pair.inside);
            pen->setOutsideColor(pair.outside);
            pen->setScale(c.doubleColorPenWidth);
            brush = pen;
            break;
        }
        case 3: {
            ChalkPen* pen = ChalkPen::create();
            pen->setColor(r->getUsedColorAtIndex(c.chalkPenColorIndex));
            pen->setScale(c.chalkPenWidth);
            brush = pen;
            break;
        }
        default: {
            RandomColorPen* pen = RandomColorPen::create();
            pen->setScale(c.randomColorPenWidth);
            brush = pen;
            break;
        }
        }
    }
    m_pDrawPenCanvas->setBrush(brush);
}

void DrawScene::loadTopbarPenButton()
{
    if (!m_pDrawTopBar) return;
    const DrawPensMenu::DataControl& c = m_obPenChoices;
    m_pDrawTopBar->setSelectedButtonType(m_nSelectedButtonType);
    m_pDrawTopBar->setPenTypeSelectedIndex(c.penType);
    const int colorIndexes[4] = {c.normalPenColorIndex, c.lightPenColorIndex, c.doubleColorPenColorIndex,
                                 c.chalkPenColorIndex};
    if (c.penType >= 0 && c.penType < 4) m_pDrawTopBar->setPenColorSelectedIndex(colorIndexes[c.penType]);
    m_pDrawTopBar->reloadPenButton();
    if (DrawTopBarButton* pen = m_pDrawTopBar->getPenButton())
        pen->addTargetWithActionForControlEvents(this, control_selector(DrawScene::penButtonPressedCallback),
                                                 ControlEvent::TouchUpInside);
}

void DrawScene::loadTopbarStampButton()
{
    if (!m_pDrawTopBar) return;
    m_pDrawTopBar->setStampSelectedIndex(m_nSelectedStampIndex);
    m_pDrawTopBar->reloadStampButton();
    if (DrawTopBarButton* stamp = m_pDrawTopBar->getStampButton())
        stamp->addTargetWithActionForControlEvents(this, control_selector(DrawScene::stampButtonPressedCallback),
                                                   ControlEvent::TouchUpInside);
}

void DrawScene::showMenu(engine::Node* menu)
{
    const engine::Size size = getContentSize();
    CPDropDownPopLayer* pop = CPDropDownPopLayer::create(size.width, size.height);
    if (!pop) return;
    pop->setSubNode(menu);
    pop->setAnchorPoint(engine::Vec2(0, 0));
    pop->setPosition(engine::Vec2(0, 0));
    addChild(pop, kPopLayerZ);
    pop->show(true);
    m_pCurrentPopLayer = pop;
    pop->setWillHideTarget(this, callfuncO_selector(DrawScene::hidePopLayerCallback));
}

void DrawScene::hideMenu(engine::Node* menu)
{
    if (auto* pop = dynamic_cast<CPDropDownPopLayer*>(menu->getParent())) pop->hide(true, true);
}

void DrawScene::penButtonPressedCallback(engine::Ref*, ControlEvent)
{
    // A second menu over the first would be left on screen for ever once the first closes.
    if (m_pCurrentPopLayer || m_bLeaving) return;
    if (m_pDrawTopBar) m_pDrawTopBar->setSelectedButtonType(DrawTopBar::kSelectedPen);
    m_nSelectedButtonType = DrawTopBar::kSelectedPen;
    DrawPensMenu* menu = DrawPensMenu::create();
    if (!menu) return;
    menu->setListener(this);
    menu->setCloseSelector(callfuncO_selector(DrawScene::pensMenuClosedCallback));
    menu->setPenStyleChangedSelector(callfuncO_selector(DrawScene::pensMenuPenStypeChangedCallback));
    menu->setDataControl(m_obPenChoices);
    showMenu(menu);
}

void DrawScene::stampButtonPressedCallback(engine::Ref*, ControlEvent)
{
    if (m_pCurrentPopLayer || m_bLeaving) return;
    if (m_pDrawTopBar) m_pDrawTopBar->setSelectedButtonType(DrawTopBar::kSelectedStamp);
    m_nSelectedButtonType = DrawTopBar::kSelectedStamp;
    DrawStampsMenu* menu = DrawStampsMenu::create();
    if (!menu) return;
    menu->setListener(this);
    menu->setCloseSelector(callfuncO_selector(DrawScene::stampsMenuClosedCallback));
    menu->setStampChangedSelector(callfuncO_selector(DrawScene::stampsMenuPenStypeChangedCallback));
    menu->setSelectedIndex(m_nSelectedStampIndex);
    showMenu(menu);
}

void DrawScene::eraserButtonPressedCallback(engine::Ref*, ControlEvent)
{
    if (m_pDrawTopBar) m_pDrawTopBar->setSelectedButtonType(DrawTopBar::kSelectedEraser);
    m_nSelectedButtonType = DrawTopBar::kSelectedEraser;
    m_fEraserScale = kEraserScale;
    loadBursh();
}

void DrawScene::pensMenuPenStypeChangedCallback(engine::Ref* sender)
{
    auto* menu = dynamic_cast<DrawPensMenu*>(sender);
    if (!menu) return;
    m_obPenChoices = menu->getDataControl();
    loadTopbarPenButton();
}

void DrawScene::pensMenuClosedCallback(engine::Ref* sender)
{
    if (auto* menu = dynamic_cast<DrawPensMenu*>(sender)) {
        m_obPenChoices = menu->getDataControl();
        hideMenu(menu);
    }
    loadBursh();
}

void DrawScene::stampsMenuPenStypeChangedCallback(engine::Ref* sender)
{
    auto* menu = dynamic_cast<DrawStampsMenu*>(sender);
    if (!menu) return;
    m_nSelectedStampIndex = menu->getSelectedIndex();
    loadTopbarStampButton();
}

void DrawScene::stampsMenuClosedCallback(engine::Ref* sender)
{
    if (auto* menu = dynamic_cast<DrawStampsMenu*>(sender)) hideMenu(menu);
    loadBursh();
}

void DrawScene::hidePopLayerCallback(engine::Ref*) { m_pCurrentPopLayer = nullptr; }

bool DrawScene::takeTopBarAction(int button)
{
    // Two fingers lifted off undo and the clean page together: the first acts, the other would
    // act on a page the first has just changed (and ask about an empty one).
    const unsigned frame = engine::Director::getInstance()->getTotalFrames();
    if (m_topBarActedButton >= 0 && m_topBarActedButton != button && m_topBarActionFrame == frame) return false;
    m_topBarActedButton = button;
    m_topBarActionFrame = frame;
    return true;
}

void DrawScene::undoButtonPressedCallback(engine::Ref*, ControlEvent)
{
    if (m_pCurrentPopLayer || m_bLeaving || !m_pDrawPenCanvas) return;
    if (!takeTopBarAction(kUndoAction)) return;
    m_pDrawPenCanvas->undo();
    update(0);
}

void DrawScene::cleanPageButtonPressedCallback(engine::Ref*, ControlEvent)
{
    if (m_pCurrentPopLayer || m_bLeaving) return;
    if (!takeTopBarAction(kCleanPageAction)) return;
    DrawCleanPageQuestion* question = DrawCleanPageQuestion::create();
    if (!question) return;
    question->setListener(this);
    question->setAnsweredSelector(callfuncO_selector(DrawScene::cleanPageAnsweredCallback));
    showMenu(question);
}

void DrawScene::cleanPageAnsweredCallback(engine::Ref* sender)
{
    auto* question = dynamic_cast<DrawCleanPageQuestion*>(sender);
    if (!question) return;
    if (question->getCleans() && m_pDrawPenCanvas && !m_bLeaving) m_pDrawPenCanvas->cleanPage();
    hideMenu(question);
    update(0);
}

void DrawScene::update(float)
{
    if (m_pDrawTopBar) m_pDrawTopBar->setUndoEnabled(m_pDrawPenCanvas && m_pDrawPenCanvas->canUndo());
}

void DrawScene::saveCanvas()
{
    // The doodle is centred on the picture (the host puts it back there), as wide as the studio
    // and at least as tall, and tall enough to hold the whole canvas.
    const engine::Size size = getContentSize();
    const engine::Vec2 centre = pictureCentre();
    const engine::Size canvas = m_pDrawPenCanvas ? m_pDrawPenCanvas->getContentSize() : engine::Size();
    const int width = wholeUnits(size.width);
    const int height = std::max(wholeUnits(size.height),
                                2 * static_cast<int>(std::ceil(std::max(centre.y, canvas.height - centre.y))));
    // Strokes still running end here: the doodle and the history the next visit continues agree.
    if (m_pDrawPenCanvas) m_pDrawPenCanvas->finishStrokes();
    DrawDoodle* doodle = DrawDoodle::create(width, height);
    if (doodle) {
        if (m_pDrawPenCanvas) doodle->setUndoHistory(m_pDrawPenCanvas->getUndoHistory());
        doodle->beginWithClear(0, 0, 0, 0);
        if (m_pDrawPenCanvas) {
            const engine::Vec2 was = m_pDrawPenCanvas->getPosition();
            // The canvas's corner lands on a whole pixel of the doodle.
            const engine::Vec2 start(wholePixelStart(centre.x, float(width)), wholePixelStart(centre.y, float(height)));
            m_pDrawPenCanvas->setPosition(was - start);
            doodle->visitNode(m_pDrawPenCanvas);
            m_pDrawPenCanvas->setPosition(was);
        }
        doodle->end();
    }
    setDoodleCoverNode(doodle);
}

void DrawScene::backButtonPressedCallback(engine::Ref*, ControlEvent)
{
    // The pop takes effect next frame; a second Back before then would pop the host as well.
    if (m_bLeaving) return;
    m_bLeaving = true;
    saveCanvas();
    if (m_pDrawDelegate) m_pDrawDelegate->didDoodleFinish(m_pBackgroundNode.get(), m_pDoodleCoverNode.get());
    engine::Director::getInstance()->popScene();
}

void DrawScene::keyBackClicked()
{
    if (m_pCurrentPopLayer) return;
    backButtonPressedCallback(nullptr, ControlEvent::TouchUpInside);
}

} // namespace TovrelDraw
