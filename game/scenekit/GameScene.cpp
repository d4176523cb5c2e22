/*
 * Builds a scene around one layer and holds that layer's siblings until the scene can take them.
 * The layer is not in the scene while it is being built, so its siblings wait in a list, each with
 * one extra reference. finishScene() adds the layer, then moves the list into the scene; the
 * destructor releases whatever was not handed over. The hint methods do nothing without a hint.
 */
#include "game/scenekit/GameScene.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/GestureHint.h"

namespace clinic::kit {

bool GameScene::init()
{
    if (!BackKeyLayer::init()) return false;
    // A derived init() must call this one before loading its own pictures, or those not yet in use
    // could be dropped here.
    engine::TextureCache::instance()->removeUnusedTextures();
    return true;
}

GameScene::~GameScene()
{
    for (auto& [layer, z] : m_contentLayers) layer->release();
}

engine::Layer* GameScene::createContentLayer(int zOrderInScene)
{
    engine::Layer* layer = engine::make<engine::Layer>();
    keepContentLayer(layer, zOrderInScene);
    return layer;
}

void GameScene::keepContentLayer(engine::Layer* layer, int zOrderInScene)
{
    if (!layer) return;
    layer->retain();
    m_contentLayers.emplace_back(layer, zOrderInScene);
}

void GameScene::createGestureHint()
{
    if (m_gestureHint) return;
    m_gestureHint = engine::make<GestureHint>();
    if (m_gestureHint) keepContentLayer(m_gestureHint, GestureHint::kZOrder);
    else engine::log("scene: no gesture hints (missing picture hint_hand.png)");
}

void GameScene::hintDrag(engine::Node* from, engine::Node* to, engine::Vec2 fromFraction, engine::Vec2 toFraction)
{
    if (m_gestureHint) m_gestureHint->setDrag(from, to, fromFraction, toFraction);
}

void GameScene::hintTap(engine::Node* button)
{
    if (m_gestureHint) m_gestureHint->setTap(button);
}

void GameScene::hintClear()
{
    if (m_gestureHint) m_gestureHint->clear();
}

void GameScene::hintProgress()
{
    if (m_gestureHint) m_gestureHint->restartWait();
}

void GameScene::addContentLayersToScene(engine::Scene* scene)
{
    // Emptied up front, so a later call or the destructor finds nothing to release a second time.
    auto layers = std::move(m_contentLayers);
    m_contentLayers.clear();
    for (auto& [layer, z] : layers) {
        if (scene) scene->addChild(layer, z);
        // Released only once the scene holds the layer; the other order could free it.
        layer->release();
    }
}

engine::Scene* GameScene::beginScene(const char* backgroundFile)
{
    engine::TextureCache::instance()->removeUnusedTextures();
    engine::Scene* scene = engine::make<engine::Scene>();
    if (backgroundFile) {
        if (BackgroundLayer* background = engine::make<kit::BackgroundLayer>(backgroundFile)) scene->addChild(background, 0);
    }
    return scene;
}

void GameScene::finishScene(engine::Scene* scene, GameScene* layer)
{
    // buildScene() still returns the scene then, with at most the background in it.
    if (!layer) {
        engine::log("scene: its layer could not be built");
        return;
    }
    scene->addChild(layer, 0);
    layer->addContentLayersToScene(scene);
}

} // namespace clinic::kit
