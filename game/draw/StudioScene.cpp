#include "game/draw/StudioScene.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/draw/DrawButtonParts.h"
#include "game/app/LoadingIndicator.h"
#include "game/draw/Brush.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/DropDownPopup.h"
#include "game/draw/DrawCleanPageQuestion.h"
#include "game/draw/DrawDoodle.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/DrawStampsMenu.h"
#include "game/draw/DrawTopBar.h"
#include "game/draw/DrawTopBarButton.h"
#include "game/draw/ResourcesLoader.h"
#include "game/draw/StudioPictures.h"

#include <algorithm>
#include <cmath>

namespace clinic::studio {

namespace {

using engine::ControlEvent;

// Takes `node` out of its parent without stopping its actions: it belongs to the host.
void detach(engine::Node* node)
{
    if (node && node->getParent()) node->removeFromParentAndCleanup(false);
}

float topBarHeight() { return StudioScene::kTopBarHeight * kUiScale; }

// Where a picture `extent` units wide, to be centred on `centre`, starts (in pixels at `density`)
// so that its lower edge lies on a whole pixel. The doodle is copied out of the canvas and back
// into the next visit's canvas at these offsets: a fraction of a pixel there would shift and blur
// it on every visit.
int wholePixelStart(float centre, float extent, float density)
{
    return static_cast<int>(std::floor(centre * density - std::round(extent * density) * 0.5f + 0.5f));
}

// A length in whole pixels at `density`. Window sizes in design units carry float error (320 ×
// 2400 / 1080 × 1080 / 320 is 319.99997): those count as the whole number they miss.
int wholePixels(float length, float density) { return static_cast<int>(std::floor(length * density + 1e-3f)); }

// The drawn size, in design units, of a node that goes into the canvas or comes out of it.
engine::Size drawnSize(engine::Node* node)
{
    if (auto* texture = dynamic_cast<engine::RenderTexture*>(node))
        return engine::Size(float(texture->getPixelsWide()) / texture->getPixelsPerUnit(),
                            float(texture->getPixelsHigh()) / texture->getPixelsPerUnit());
    return node->getContentSize();
}

} // namespace

float StudioScene::canvasDensity() { return std::max(engine::SceneRunner::instance()->getScaleX(), 1e-3f); }

engine::Size StudioScene::drawingAreaSize()
{
    const engine::Size window = engine::SceneRunner::instance()->getWinSize();
    return engine::Size(window.width, window.height - topBarHeight());
}

const kit::SceneKind StudioScene::kScene = kit::registerScene("studio", [] { return StudioScene::scene(nullptr); });

engine::Scene* StudioScene::scene(StudioSceneDelegate* delegate)
{
    engine::Scene* scene = engine::make<engine::Scene>();
    // Pushed by its host with a delegate rather than made through its kind: named here.
    scene->setName(std::string(kScene.id));
    if (StudioScene* layer = engine::make<StudioScene>(delegate)) scene->addChild(layer);
    return scene;
}

bool StudioScene::init(StudioSceneDelegate* delegate)
{
    LoadingIndicator::showLoadingIndicator();
    if (build(delegate)) return true;
    // A failed build must not leave the busy indicator spinning over the host.
    LoadingIndicator::hideLoadingIndicator();
    return false;
}

StudioScene::~StudioScene()
{
    // The studio's own children go first, so the frames and textures only they use can be dropped.
    releaseHostPicture();
    removeAllChildrenWithCleanup(true);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::instance();
    // A host that loaded them ahead keeps them for the next visit.
    if (!StudioPictures::anyHeld())
        for (const char* atlas : kAtlases) frames->removeSpriteFramesFromFile(atlas);
    frames->removeUnusedSpriteFrames();
    engine::TextureCache::instance()->removeUnusedTextures();
}

void StudioScene::releaseHostPicture()
{
    if (m_backgroundNode && m_backgroundNode->getParent() == this) removeChild(m_backgroundNode.get(), false);
}

void StudioScene::cleanup()
{
    releaseHostPicture();
    engine::Layer::cleanup();
}

bool StudioScene::build(StudioSceneDelegate* delegate)
{
    StudioScene::setDrawDelegate(delegate);
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);

    m_selectedButtonType = DrawTopBar::kSelectedPen;
    m_penChoices = firstPenChoices();   // every visit starts from the rows' first choices
    m_selectedStampIndex = 0;
    m_eraserScale = kEraserScale;

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::instance();
    for (const char* atlas : kAtlases) frames->addSpriteFramesWithFile(atlas);

    const engine::Size size = getContentSize();
    const float barHeight = topBarHeight();
    const float areaHeight = size.height - barHeight;

    m_drawTopBar = engine::make<DrawTopBar>(size.width, barHeight);
    if (!m_drawTopBar) return false;
    m_drawTopBar->setContentSize(engine::Size(size.width, barHeight));
    m_drawTopBar->setAnchorPoint(engine::Vec2(0, 0));
    m_drawTopBar->setPosition(engine::Vec2(0, areaHeight));
    loadTopbarPenButton();
    loadTopbarStampButton();
    if (engine::Button* back = m_drawTopBar->getBackButton())
        back->addHandler(this, ControlEvent::TouchUpInside,
                         [this](auto* sender, auto event) { backButtonPressedCallback(sender, event); });
    if (DrawTopBarButton* eraser = m_drawTopBar->getEraserButton())
        eraser->addHandler(this, ControlEvent::TouchUpInside,
                           [this](auto* sender, auto event) { eraserButtonPressedCallback(sender, event); });
    if (engine::Button* undo = m_drawTopBar->getUndoButton())
        undo->addHandler(this, ControlEvent::TouchUpInside,
                         [this](auto* sender, auto event) { undoButtonPressedCallback(sender, event); });
    if (engine::Button* clean = m_drawTopBar->getCleanPageButton())
        clean->addHandler(this, ControlEvent::TouchUpInside,
                          [this](auto* sender, auto event) { cleanPageButtonPressedCallback(sender, event); });
    addChild(m_drawTopBar, 3);

    loadBackground();

    // The canvas is whole pixels big, at the window's density, with its lower-left corner on the
    // scene origin, so a touch's scene point is its place on the canvas.
    // A page made ahead by the host, when it fits, spares this frame its large textures.
    const float density = canvasDensity();
    engine::RefPtr<DrawPenCanvas> page = StudioPictures::takePage(size.width, areaHeight, density);
    if (page)
        m_drawPenCanvas = page.get();
    else
        m_drawPenCanvas = engine::make<DrawPenCanvas>(size.width, areaHeight, density);
    engine::Node* cover = m_drawDelegate ? m_drawDelegate->coverDoodleNode(this) : nullptr;
    if (cover) {
        setDoodleCoverNode(cover);
        detach(cover);
    }
    if (m_drawPenCanvas) {
        m_drawPenCanvas->setName("canvas");
        const engine::Size canvasSize = m_drawPenCanvas->getContentSize();
        m_drawPenCanvas->setPosition(engine::Vec2(canvasSize.width * 0.5f, canvasSize.height * 0.5f));
        if (cover) {
            const engine::Vec2 centre = pictureCentre();
            const engine::Size drawn = drawnSize(cover);
            m_drawPenCanvas->setStartNode(
                cover, engine::Vec2(float(wholePixelStart(centre.x, drawn.width, density)) / density + drawn.width * 0.5f,
                                    float(wholePixelStart(centre.y, drawn.height, density)) / density + drawn.height * 0.5f));
        }
        // The earlier visit's history goes on from the picture it left.
        if (auto* doodle = dynamic_cast<DrawDoodle*>(cover)) m_drawPenCanvas->setUndoHistory(doodle->getUndoHistory());
        addChild(m_drawPenCanvas, 2);
        loadBrush();
    }
    update(0);
    scheduleUpdate();

    LoadingIndicator::hideLoadingIndicator();
    return true;
}

void StudioScene::registerWithTouchDispatcher()
{
    if (!m_drawPenCanvas) return;
    engine::SceneRunner::instance()->getTouchDispatcher()->addMultiTouchHandler(m_drawPenCanvas, 0);
}

void StudioScene::loadBackground()
{
    detach(m_backgroundNode.get());
    if (!m_drawDelegate) return;
    engine::Node* background = m_drawDelegate->backgroundNode(this);
    if (!background) return;
    setBackgroundNode(background);
    detach(background);
    float scale = 1;
    m_hostShowsPicture = m_drawDelegate->pictureShownAt(&m_pictureCentre, &scale);
    if (m_hostShowsPicture) background->setScale(scale);
    background->setPosition(pictureCentre());
    addChild(background, 1);
}

engine::Vec2 StudioScene::pictureCentre() const
{
    // Where the host showed it: the child draws on what it saw, where it saw it.
    if (m_hostShowsPicture) return m_pictureCentre;
    const engine::Size size = getContentSize();
    engine::Vec2 centre(size.width * 0.5f, (size.height - topBarHeight()) * 0.5f);
    // On windows taller than the picture's frame it sits on the bottom edge, as the host shows
    // it, instead of leaving an empty band under it.
    if (const engine::Node* picture = m_backgroundNode.get()) {
        const float bottom = centre.y + picture->boundingBox().getMinY() - picture->getPositionY();
        if (bottom > 0) centre.y -= bottom;
    }
    return centre;
}

void StudioScene::loadBrush()
{
    if (!m_drawPenCanvas) return;
    const DrawPensMenu::DataControl& c = m_penChoices;
    const BrushKind* kind = nullptr;
    BrushChoice choice;
    if (m_selectedButtonType == DrawTopBar::kSelectedStamp) {
        const auto& stamps = Singleton<ResourcesLoader>::instance()->getStampFiles();
        kind = brushKindOf(kBrushTypeStamp);
        choice.frame = stamps[std::clamp(m_selectedStampIndex, 0, int(stamps.size()) - 1)].fileName;
    } else if (m_selectedButtonType == DrawTopBar::kSelectedEraser) {
        kind = brushKindOf(kBrushTypeEraser);
        choice.scale = m_eraserScale;
    } else if ((kind = pensMenuKind(c.penType))) {
        choice.colors = penColors(*kind, chosenColorIndex(c, *kind));
        choice.scale = chosenWidth(c, *kind);
    }
    if (kind) m_drawPenCanvas->setBrush(makeBrush(*kind, choice));
}

void StudioScene::loadTopbarPenButton()
{
    if (!m_drawTopBar) return;
    const DrawPensMenu::DataControl& c = m_penChoices;
    m_drawTopBar->setSelectedButtonType(m_selectedButtonType);
    m_drawTopBar->setPenTypeSelectedIndex(c.penType);
    // A kind without a palette leaves the colour the bar had.
    if (const BrushKind* kind = pensMenuKind(c.penType); kind && kind->palette)
        m_drawTopBar->setPenColorSelectedIndex(chosenColorIndex(c, *kind));
    m_drawTopBar->reloadPenButton();
    if (DrawTopBarButton* pen = m_drawTopBar->getPenButton())
        pen->addHandler(this, ControlEvent::TouchUpInside,
                        [this](auto* sender, auto event) { penButtonPressedCallback(sender, event); });
}

void StudioScene::loadTopbarStampButton()
{
    if (!m_drawTopBar) return;
    m_drawTopBar->setStampSelectedIndex(m_selectedStampIndex);
    m_drawTopBar->reloadStampButton();
    if (DrawTopBarButton* stamp = m_drawTopBar->getStampButton())
        stamp->addHandler(this, ControlEvent::TouchUpInside,
                          [this](auto* sender, auto event) { stampButtonPressedCallback(sender, event); });
}

void StudioScene::showMenu(engine::Node* menu)
{
    const engine::Size size = getContentSize();
    DropDownPopup* pop = engine::make<DropDownPopup>(size.width, size.height);
    if (!pop) return;
    pop->setSubNode(menu);
    pop->setAnchorPoint(engine::Vec2(0, 0));
    pop->setPosition(engine::Vec2(0, 0));
    addChild(pop, kPopLayerZ);
    pop->show(true);
    m_currentPopLayer = pop;
    pop->setOnWillHide([this](engine::Ref* sender) { hidePopLayerCallback(sender); });
}

void StudioScene::hideMenu(engine::Node* menu)
{
    if (auto* pop = dynamic_cast<DropDownPopup*>(menu->getParent())) pop->hide(true, true);
}

void StudioScene::penButtonPressedCallback(engine::Ref*, ControlEvent)
{
    // A second menu over the first would be left on screen for ever once the first closes.
    if (m_currentPopLayer || m_leaving) return;
    if (m_drawTopBar) m_drawTopBar->setSelectedButtonType(DrawTopBar::kSelectedPen);
    m_selectedButtonType = DrawTopBar::kSelectedPen;
    DrawPensMenu* menu = engine::make<DrawPensMenu>();
    if (!menu) return;
    menu->setOnClose([this](engine::Ref* sender) { pensMenuClosedCallback(sender); });
    menu->setOnPenStyleChanged([this](engine::Ref* sender) { pensMenuPenStyleChangedCallback(sender); });
    menu->setDataControl(m_penChoices);
    showMenu(menu);
}

void StudioScene::stampButtonPressedCallback(engine::Ref*, ControlEvent)
{
    if (m_currentPopLayer || m_leaving) return;
    if (m_drawTopBar) m_drawTopBar->setSelectedButtonType(DrawTopBar::kSelectedStamp);
    m_selectedButtonType = DrawTopBar::kSelectedStamp;
    DrawStampsMenu* menu = engine::make<DrawStampsMenu>();
    if (!menu) return;
    menu->setOnClose([this](engine::Ref* sender) { stampsMenuClosedCallback(sender); });
    menu->setOnStampChanged([this](engine::Ref* sender) { stampsMenuStampChangedCallback(sender); });
    menu->setSelectedIndex(m_selectedStampIndex);
    showMenu(menu);
}

void StudioScene::eraserButtonPressedCallback(engine::Ref*, ControlEvent)
{
    if (m_drawTopBar) m_drawTopBar->setSelectedButtonType(DrawTopBar::kSelectedEraser);
    m_selectedButtonType = DrawTopBar::kSelectedEraser;
    m_eraserScale = kEraserScale;
    loadBrush();
}

void StudioScene::pensMenuPenStyleChangedCallback(engine::Ref* sender)
{
    auto* menu = dynamic_cast<DrawPensMenu*>(sender);
    if (!menu) return;
    m_penChoices = menu->getDataControl();
    loadTopbarPenButton();
}

void StudioScene::pensMenuClosedCallback(engine::Ref* sender)
{
    if (auto* menu = dynamic_cast<DrawPensMenu*>(sender)) {
        m_penChoices = menu->getDataControl();
        hideMenu(menu);
    }
    loadBrush();
}

void StudioScene::stampsMenuStampChangedCallback(engine::Ref* sender)
{
    auto* menu = dynamic_cast<DrawStampsMenu*>(sender);
    if (!menu) return;
    m_selectedStampIndex = menu->getSelectedIndex();
    loadTopbarStampButton();
}

void StudioScene::stampsMenuClosedCallback(engine::Ref* sender)
{
    if (auto* menu = dynamic_cast<DrawStampsMenu*>(sender)) hideMenu(menu);
    loadBrush();
}

void StudioScene::hidePopLayerCallback(engine::Ref*) { m_currentPopLayer = nullptr; }

bool StudioScene::takeTopBarAction(int button)
{
    // Two fingers lifted off undo and the clean page together: the first acts, the other would
    // act on a page the first has just changed (and ask about an empty one).
    const unsigned frame = engine::SceneRunner::instance()->getTotalFrames();
    if (m_topBarActedButton >= 0 && m_topBarActedButton != button && m_topBarActionFrame == frame) return false;
    m_topBarActedButton = button;
    m_topBarActionFrame = frame;
    return true;
}

void StudioScene::undoButtonPressedCallback(engine::Ref*, ControlEvent)
{
    if (m_currentPopLayer || m_leaving || !m_drawPenCanvas) return;
    if (!takeTopBarAction(kUndoAction)) return;
    m_drawPenCanvas->undo();
    update(0);
}

void StudioScene::cleanPageButtonPressedCallback(engine::Ref*, ControlEvent)
{
    if (m_currentPopLayer || m_leaving) return;
    if (!takeTopBarAction(kCleanPageAction)) return;
    DrawCleanPageQuestion* question = engine::make<DrawCleanPageQuestion>();
    if (!question) return;
    question->setOnAnswered([this](engine::Ref* sender) { cleanPageAnsweredCallback(sender); });
    showMenu(question);
}

void StudioScene::cleanPageAnsweredCallback(engine::Ref* sender)
{
    auto* question = dynamic_cast<DrawCleanPageQuestion*>(sender);
    if (!question) return;
    if (question->getCleans() && m_drawPenCanvas && !m_leaving) m_drawPenCanvas->cleanPage();
    hideMenu(question);
    update(0);
}

void StudioScene::update(float)
{
    if (m_drawTopBar) m_drawTopBar->setUndoEnabled(m_drawPenCanvas && m_drawPenCanvas->canUndo());
}

void StudioScene::saveCanvas()
{
    // The doodle is centred on the picture (the host puts it back there), as wide as the studio
    // and at least as tall, and tall enough to hold the whole canvas; at the canvas's density.
    const engine::Size size = getContentSize();
    const engine::Vec2 centre = pictureCentre();
    const engine::Size canvas = m_drawPenCanvas ? m_drawPenCanvas->getContentSize() : engine::Size();
    const float density = m_drawPenCanvas ? m_drawPenCanvas->getPixelsPerUnit() : canvasDensity();
    const int width = wholePixels(size.width, density);
    const int height = std::max(wholePixels(size.height, density),
                                2 * static_cast<int>(std::ceil(std::max(centre.y, canvas.height - centre.y) * density)));
    // Strokes still running end here: the doodle and the history the next visit continues agree.
    if (m_drawPenCanvas) m_drawPenCanvas->finishStrokes();
    DrawDoodle* doodle = engine::make<DrawDoodle>(width, height, engine::Texture::PixelFormat::RGBA8888, density);
    if (doodle && m_drawPenCanvas) {
        doodle->setUndoHistory(m_drawPenCanvas->getUndoHistory());
        // The canvas's corner lands on a whole pixel of the doodle; its strokes are all merged
        // into its main texture, so that is copied pixel for pixel.
        const float startX = float(wholePixelStart(centre.x, float(width) / density, density));
        const float startY = float(wholePixelStart(centre.y, float(height) / density, density));
        engine::RenderTexture* drawing = m_drawPenCanvas->getRenderTexture();
        bool copied = drawing && m_drawPenCanvas->isOnlyMainTextureShown() &&
                      doodle->copyPixels(*drawing, 0, 0, drawing->getPixelsWide(), drawing->getPixelsHigh(), -int(startX), -int(startY));
        if (!copied) {
            const engine::Vec2 was = m_drawPenCanvas->getPosition();
            doodle->beginWithClear(0, 0, 0, 0);
            m_drawPenCanvas->setPosition(was - engine::Vec2(startX / density, startY / density));
            doodle->visitNode(m_drawPenCanvas);
            m_drawPenCanvas->setPosition(was);
            doodle->end();
        }
    }
    setDoodleCoverNode(doodle);
}

void StudioScene::backButtonPressedCallback(engine::Ref*, ControlEvent)
{
    // The pop takes effect next frame; a second Back before then would pop the host as well.
    if (m_leaving) return;
    m_leaving = true;
    saveCanvas();
    if (m_drawDelegate) m_drawDelegate->didDoodleFinish(m_backgroundNode.get(), m_doodleCoverNode.get());
    engine::SceneRunner::instance()->popScene();
}

void StudioScene::onBackKey()
{
    if (m_currentPopLayer) return;
    backButtonPressedCallback(nullptr, ControlEvent::TouchUpInside);
}

} // namespace clinic::studio
