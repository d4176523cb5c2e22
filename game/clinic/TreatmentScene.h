// The screen skeleton every treatment scene shares (arm blood draw, drip needle, infusion, dog
// bite, temperature, microscope): four content layers pinned in the 320 × 480 frame, the top
// strip, the next button just under it, and the desk at the bottom of the tool layer (or, for the
// temperature and the microscope, plain layers of their own under one top layer and no desk).
//
// How a scene uses it:
//   class InfusionScene : public TreatmentScene, public DraggableSpriteDelegate { ... };
//   engine::Scene* InfusionScene::scene() { return buildScene<InfusionScene>("bg_kanbing_end_start.png"); }
//   bool InfusionScene::init()
//   {
//       if (!initTreatmentScene({.deskZ = 0, .nextButtonShown = true, .bodyLayer = true})) return false;
//       ... the scene's own nodes, in getPatientLayer(), getToolLayer(), getBodyLayer() ...
//   }
//   const kit::SceneKind& sceneKind() const override { return kScene; }   // in the header
//   const kit::SceneKind InfusionScene::kScene = kit::registerScene("infusion", &InfusionScene::scene);
// What the next button leads to is the chain table's business (ChainTable.h), not the scene's.
// buildScene (GameScene) adds the content layers to the scene with the z-orders below. Scenes with
// tools on the desk derive from ToolTray instead, which adds the tray mechanics.
#pragma once

#include "engine/base/Geometry.h"
#include "game/scenekit/GameScene.h"
#include "game/scenekit/SceneLayout.h"
#include "game/scenekit/SceneRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Layer;
class ImageMenuItem;
class Node;
class Ref;
class Scene;
class Sprite;
} // namespace engine

namespace clinic {

// Per-scene choices of the skeleton.
struct TreatmentStyle {
    // The desk's z-order in the tool layer.
    int deskZ = 0;
    // The next button is hidden until the treatment ends, except in the infusion.
    bool nextButtonShown = false;
    // The infusion's fifth layer for the body (pinned middle-bottom, z 1, added before the others).
    bool bodyLayer = false;
    // Whether the desk is made (the temperature and the microscope have none).
    bool desk = true;
    // Above 0, the layers above are not made; instead this many plain layers pinned middle-bottom
    // (getPlainLayer), then one top layer pinned middle-top that holds the strip and then the next
    // button's menu, all at z-order 0 in that order (the temperature and the microscope).
    int plainLayers = 0;
    // How the patient and tool layers are pinned to the window (SceneLayout's scaleLayerTo…): the
    // splinter's hand stands on its desk, both centred at the window's bottom.
    using LayerPin = void (*)(engine::Node*, const engine::Size&);
    LayerPin patientPin = &kit::SceneLayout::scaleLayerToMiddleTop;
    LayerPin toolPin = &kit::SceneLayout::scaleLayerToLeftbottom;
};

class TreatmentScene : public kit::GameScene {
public:
    // The design frame, W × H, in which every content layer is laid out.
    static constexpr float kFrameWidth = 320, kFrameHeight = 480;
    static constexpr int kNextButtonTag = 202;
    // z-orders of the content layers in the assembled scene.
    static constexpr int kBodyLayerZ = 1, kPatientLayerZ = 1, kToolLayerZ = 2, kMenuLayerZ = 3, kStripLayerZ = 4;
    // Fade into the following scene, seconds.
    static constexpr float kNextSceneFade = 0.3f;

    // The next button's handler: "main_button.wav", then what follows this scene in the complaint's
    // chain replaces the running scene through a 0.3 s fade. A second press while that is under
    // way does nothing; nothing happens when nothing follows.
    void nextScene(engine::Ref* sender);

    // --- what the skeleton built (owned by the node tree; valid while the scene lives; a node
    // whose picture is missing is left out and reads null) ---
    const engine::Size& getDesignSize() const { return m_designSize; }
    int32_t getCharacter() const { return m_character; }
    engine::Layer* getStripLayer() const { return m_stripLayer; }
    engine::Layer* getMenuLayer() const { return m_menuLayer; }
    engine::Layer* getPatientLayer() const { return m_patientLayer; }
    engine::Layer* getToolLayer() const { return m_toolLayer; }
    // Null unless the style asked for it.
    engine::Layer* getBodyLayer() const { return m_bodyLayer; }
    // The style's plain layers, bottom first; null past their count.
    engine::Layer* getPlainLayer(size_t index) const { return index < m_plainLayers.size() ? m_plainLayers[index] : nullptr; }
    engine::Sprite* getStrip() const { return m_strip; }
    engine::ImageMenuItem* getNextItem() const { return m_nextItem; }
    engine::Sprite* getDesk() const { return m_desk; }
    // d: the desk picture's height (0 when it is missing).
    float getDeskHeight() const;

protected:
    TreatmentScene() = default;

    // Steps of the skeleton, in order: the scene base; design frame 320 × 480; the content layers
    // (created, retained until the scene takes them, pinned); the patient number from
    // GameState; the top strip; the next button; the desk; the gesture hint. False only when the scene base
    // or a layer cannot be made.
    bool initTreatmentScene(const TreatmentStyle& style);

    // The kind of scene this is (its kScene): the chain table looks up what follows it.
    virtual const kit::SceneKind& sceneKind() const = 0;

    // The scene's picture name with the patient number for "%d" ("character_%d_arm.png").
    std::string patientPicture(const char* pattern) const;

    engine::Size m_designSize;
    // The %d in the patient's picture names, read when the layer is built.
    int32_t m_character = 0;
    // Content layers: retained by GameScene until the scene assembly has added them, then owned by the scene.
    engine::Layer* m_stripLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_menuLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_patientLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_toolLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_bodyLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Sprite* m_strip = nullptr; // owned by the tree: in the strip or menu layer
    engine::ImageMenuItem* m_nextItem = nullptr; // owned by the tree: in the strip or menu layer
    engine::Sprite* m_desk = nullptr; // owned by the tree: in the tool layer
    std::vector<engine::Layer*> m_plainLayers; // owned by the tree: the scene's content layers

private:
    bool m_leaving = false;
};

} // namespace clinic
