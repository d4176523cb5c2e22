#include "game/draw/DrawScene.h"

#include "engine/core/Director.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace TovrelDraw {

namespace {

// Takes `node` out of its parent without stopping its actions: it belongs to the host.
void detach(engine::Node* node)
{
    if (node && node->getParent()) node->removeFromParentAndCleanup(false);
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
    auto* layer = new DrawScene();
    if (!layer->initWithDelegate(delegate)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool DrawScene::initWithDelegate(DrawSceneDelegate* delegate)
{
    m_pDrawDelegate = delegate;
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);

    loadBackground();

    const engine::Size size = getContentSize();
    const float areaHeight = size.height - kTopBarHeight;
    m_pDrawPenCanvas = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(areaHeight));
    engine::Node* cover = m_pDrawDelegate ? m_pDrawDelegate->coverDoodleNode(this) : nullptr;
    if (cover) {
        setDoodleCoverNode(cover);
        detach(cover);
    }
    if (m_pDrawPenCanvas) {
        m_pDrawPenCanvas->setPosition(size.width * 0.5f, areaHeight * 0.5f);
        paintIntoCanvas(cover);
        addChild(m_pDrawPenCanvas, 2);
    }
    return true;
}

void DrawScene::loadBackground()
{
    detach(m_pBackgroundNode.get());
    if (!m_pDrawDelegate) return;
    engine::Node* background = m_pDrawDelegate->backgroundNode(this);
    if (!background) return;
    setBackgroundNode(background);
    detach(background);
    const engine::Size size = getContentSize();
    background->setPosition(size.width * 0.5f, (size.height - kTopBarHeight) * 0.5f);
    addChild(background, 1);
}

void DrawScene::paintIntoCanvas(engine::Node* node)
{
    if (!node || !m_pDrawPenCanvas) return;
    node->setPosition(m_pDrawPenCanvas->getPixelsWide() * 0.5f, m_pDrawPenCanvas->getPixelsHigh() * 0.5f);
    m_pDrawPenCanvas->begin();
    m_pDrawPenCanvas->visitNode(node);
    m_pDrawPenCanvas->end();
}

void DrawScene::saveCanvas()
{
    const engine::Size size = getContentSize();
    engine::RenderTexture* doodle =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (doodle && m_pDrawPenCanvas) {
        doodle->beginWithClear(0, 0, 0, 0);
        m_pDrawPenCanvas->setPosition(size.width * 0.5f, size.height * 0.5f);
        doodle->visitNode(m_pDrawPenCanvas);
        doodle->end();
        m_pDrawPenCanvas->setPosition(size.width * 0.5f, (size.height - kTopBarHeight) * 0.5f);
    }
    setDoodleCoverNode(doodle);
}

void DrawScene::backButtonPressedCallback(engine::Ref*)
{
    // The pop takes effect next frame; a second Back before then would pop the host as well.
    if (m_bLeaving) return;
    m_bLeaving = true;
    saveCanvas();
    if (m_pDrawDelegate) m_pDrawDelegate->didDoodleFinish(m_pBackgroundNode.get(), m_pDoodleCoverNode.get());
    engine::Director::getInstance()->popScene();
}

void DrawScene::keyBackClicked() { backButtonPressedCallback(nullptr); }

} // namespace TovrelDraw
