// The surgery door: four doors, each marked with a complaint. The right one (the patient's
// complaint) opens the complaint's first treatment scene; a wrong one gets the error mark, which
// pops onto it with a small bounce.
#pragma once

#include "engine/base/Geometry.h"
#include "game/scenekit/GameScene.h"

namespace engine {
class ImageMenuItem;
class Ref;
class Scene;
class Sprite;
} // namespace engine

namespace clinic {

class SurgeryDoorScene : public kit::GameScene {
public:
    // Doors are tagged kFirstDoorTag + complaint (1 to 4).
    static constexpr int kFirstDoorTag = 100;

    // A new scene: "door_bg.png", the layer, the corridor layer (z-order 2) and the top layer
    // (z-order 3). Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when initialisation fails. The complaint is read from GameState now.
    static SurgeryDoorScene* create();
    bool init() override;

    // Click sound; the right door replaces the scene (0.3 s fade) with the complaint's treatment,
    // a wrong one moves the error mark onto itself and replays its pop.
    void menuCallback(engine::Ref* sender);

    // The treatment scene that the right door opens for `complaint`; null outside 1 to 4.
    static engine::Scene* treatmentSceneFor(int complaint);

    // The door of a complaint (1 to 4), or null; valid while the layer lives.
    engine::ImageMenuItem* getDoor(int complaint) const;
    // The one error mark (null until the first wrong tap); retained by the layer.
    engine::Sprite* getErrorMark() const { return m_errorMark; }

    ~SurgeryDoorScene() override;

protected:
    SurgeryDoorScene() = default;

private:
    void buildCorridor();

    engine::Size m_obDesignSize;
    int m_symptom = 0;
    // Retained: it moves from door to door and is reused, never rebuilt.
    engine::Sprite* m_errorMark = nullptr; // counted by hand: retained here, released in the destructor
    engine::Layer* m_topLayer = nullptr;       // the scene's
    engine::Layer* m_corridorLayer = nullptr;  // the scene's
    engine::ImageMenuItem* m_doors[4] = {}; // owned by the tree: in the corridor layer's menu
};

} // namespace clinic
