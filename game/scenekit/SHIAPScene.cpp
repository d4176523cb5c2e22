/*
 * Builds a scene around its main layer and passes on the extra layers made along the way. While
 * the main layer is being built, its content layers gather in a list that holds one reference to
 * each, because they have no parent yet. finishScene() then adds the main layer and moves the list
 * into the scene, which keeps the layers from there on. The gesture hint travels the same way, and
 * the hint calls do nothing when it could not be made.
 */
#include "game/scenekit/SHIAPScene.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/scenekit/SHBgLayer.h"
#include "game/scenekit/SHGestureHint.h"

bool SHIAPScene::init()
{
    if (!SHKeyPadScence::init()) return false;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return true;
}

SHIAPScene::~SHIAPScene()
{
    // Only layers never handed over are still listed here, for instance when init() failed after
    // making some.
    for (auto& [layer, z] : m_contentLayers) layer->release();
}

engine::Layer* SHIAPScene::createContentLayer(int zOrderInScene)
{
    engine::Layer* layer = engine::Layer::create();
    keepContentLayer(layer, zOrderInScene);
    return layer;
}

void SHIAPScene::keepContentLayer(engine::Layer* layer, int zOrderInScene)
{
    if (!layer) return;
    layer->retain();
    m_contentLayers.emplace_back(layer, zOrderInScene);
}

void SHIAPScene::createGestureHint()
{
    // One hint per layer: a second call keeps the first, which is already in the list.
    if (m_pGestureHint) return;
    m_pGestureHint = SHGestureHint::create();
    if (m_pGestureHint) keepContentLayer(m_pGestureHint, SHGestureHint::kZOrder);
    else engine::log("scene: no gesture hints (missing picture hint_hand.png)");
}

void SHIAPScene::hintDrag(engine::Node* from, engine::Node* to, engine::Vec2 fromFraction, engine::Vec2 toFraction)
{
    if (m_pGestureHint) m_pGestureHint->setDrag(from, to, fromFraction, toFraction);
}

void SHIAPScene::hintTap(engine::Node* button)
{
    if (m_pGestureHint) m_pGestureHint->setTap(button);
}

void SHIAPScene::hintClear()
{
    if (m_pGestureHint) m_pGestureHint->clear();
}

void SHIAPScene::hintProgress()
{
    if (m_pGestureHint) m_pGestureHint->restartWait();
}

void SHIAPScene::addContentLayersToScene(engine::Scene* scene)
{
    // The list is emptied before any layer is added, so each reference is released once, here or
    // in the destructor, but not in both.
    auto layers = std::move(m_contentLayers);
    m_contentLayers.clear();
    for (auto& [layer, z] : layers) {
        if (scene) scene->addChild(layer, z);
        // Comes after addChild(), when the scene has its own hold on the layer. With a null scene
        // the reference is simply dropped.
        layer->release();
    }
}

engine::Scene* SHIAPScene::beginScene(const char* backgroundFile)
{
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Scene* scene = engine::Scene::create();
    if (backgroundFile) {
        if (SHBgLayer* background = SHBgLayer::layerWithFile(backgroundFile)) scene->addChild(background, 0);
    }
    return scene;
}

void SHIAPScene::finishScene(engine::Scene* scene, SHIAPScene* layer)
{
    // The scene is still returned by buildScene(), with at most its background in it.
    if (!layer) {
        engine::log("scene: its layer could not be built");
        return;
    }
    scene->addChild(layer, 0);
    layer->addContentLayersToScene(scene);
}
