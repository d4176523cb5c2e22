// Base of every game scene's layer: the Back key of BackKeyLayer, a texture clean-up so that
// pictures only the previous scene used are freed before this one loads its own, and the content
// layers that the layer builds and its scene function hands to the scene.
//
// Scene construction (GameScene::buildScene): drop unused textures, make a scene, add the
// background layer (z-order 0), create the scene's layer with its create() and add it (z-order 0),
// then add each content layer the layer made as a sibling of it, with its own z-order, and drop
// the layer's extra reference to it. The layer stays full-window and unscaled and takes the touches.
#pragma once

#include "game/scenekit/BackKeyLayer.h"

#include "engine/base/Geometry.h"

#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace clinic::kit {

class GestureHint;

class GameScene : public BackKeyLayer {
public:
    bool init() override;

    // Adds the content layers made while this layer was built to `scene`, in the order they were
    // made, each with the z-order it was made for, and releases this layer's reference to each.
    // Later calls add nothing.
    void addContentLayersToScene(engine::Scene* scene);

    // A new scene: unused textures dropped, the background picture's BackgroundLayer (none for a null or
    // missing file), `LayerT::create()`, then LayerT's content layers. Autoreleased; never null.
    template <class LayerT>
    static engine::Scene* buildScene(const char* backgroundFile);

    ~GameScene() override;

    // The scene's gesture hint, or null (none made, or its picture is missing). Owned by the scene.
    GestureHint* getGestureHint() const { return m_gestureHint; }

protected:
    GameScene() = default;

    // The second phase of a layer class's create(): runs init() on the new `layer`; returns it
    // autoreleased, or deletes it and returns null when init() fails.
    template <class LayerT>
    static LayerT* initOrDelete(LayerT* layer);

    // A plain layer bound for the scene at `zOrderInScene`, retained until handed over. Null only
    // when the engine cannot make a layer.
    engine::Layer* createContentLayer(int zOrderInScene);
    // Hands an existing layer (a background built by the layer itself) over the same way; null is
    // ignored.
    void keepContentLayer(engine::Layer* layer, int zOrderInScene);

    // Makes the scene's gesture hint (GestureHint), handed to the scene over every content layer.
    // Call while the layer is built; the hint calls below do nothing without one.
    void createGestureHint();
    // What the current step wants (GestureHint::setDrag, setTap, clear, restartWait).
    void hintDrag(engine::Node* from, engine::Node* to, engine::Vec2 fromFraction = {0.5f, 0.5f},
                  engine::Vec2 toFraction = {0.5f, 0.5f});
    void hintTap(engine::Node* button);
    void hintClear();
    void hintProgress();

private:
    static engine::Scene* beginScene(const char* backgroundFile);
    static void finishScene(engine::Scene* scene, GameScene* layer);

    std::vector<std::pair<engine::Layer*, int>> m_contentLayers; // strong until handed over
    GestureHint* m_gestureHint = nullptr; // a content layer: the scene's child, alive while the scene is
};

template <class LayerT>
LayerT* GameScene::initOrDelete(LayerT* layer)
{
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

template <class LayerT>
engine::Scene* GameScene::buildScene(const char* backgroundFile)
{
    engine::Scene* scene = beginScene(backgroundFile);
    finishScene(scene, LayerT::create());
    return scene;
}

} // namespace clinic::kit
