// The surgery door: four doors, each marked with a complaint. The right one (the patient's
// complaint) opens the complaint's first treatment scene; a wrong one gets the error mark, which
// pops onto it with a small bounce.
#pragma once

#include "engine/base/Geometry.h"
#include "game/app/Complaint.h"
#include "game/scenekit/GameScene.h"
#include "game/scenekit/SceneRegistry.h"

namespace engine {
class ImageMenuItem;
class Ref;
class Scene;
class Sprite;
} // namespace engine

namespace clinic {

class SurgeryDoorScene : public kit::GameScene {
public:
    // Doors are tagged kFirstDoorTag + the complaint's number (1 to 4).
    static constexpr int kFirstDoorTag = 100;

    // A new scene: "door_bg.png", the layer, the corridor layer (z-order 2) and the top layer
    // (z-order 3).
    static engine::Scene* scene();
    // This scene's id ("door") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when initialisation fails. The complaint is read from GameState now.
    bool init() override;

    // Click sound; the right door replaces the scene (0.3 s fade) with the first scene of the
    // complaint's chain, a wrong one moves the error mark onto itself and replays its pop.
    void menuCallback(engine::Ref* sender);

    // The door of a complaint, or null (None); valid while the layer lives.
    engine::ImageMenuItem* getDoor(Complaint complaint) const;
    // The one error mark (null until the first wrong tap); retained by the layer.
    engine::Sprite* getErrorMark() const { return m_errorMark; }

    ~SurgeryDoorScene() override;

private:
    void buildCorridor();

    engine::Size m_designSize;
    Complaint m_complaint = Complaint::None;
    // Retained: it moves from door to door and is reused, never rebuilt.
    engine::Sprite* m_errorMark = nullptr; // counted by hand: retained here, released in the destructor
    engine::Layer* m_topLayer = nullptr;       // the scene's
    engine::Layer* m_corridorLayer = nullptr;  // the scene's
    engine::ImageMenuItem* m_doors[4] = {}; // owned by the tree: in the corridor layer's menu
};

} // namespace clinic
