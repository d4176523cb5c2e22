// The patient choice: four patients in a two-by-two grid, each with a name plate. Tapping one
// chooses the patient, decides the complaint from the count of games started on this device, and
// opens the examination room; home returns to the title.
#pragma once

#include "engine/base/Geometry.h"
#include "game/scenekit/GameScene.h"
#include "game/scenekit/SceneRegistry.h"

namespace engine {
class ImageMenuItem;
class Ref;
class Scene;
} // namespace engine

namespace clinic {

class PatientChoiceScene : public kit::GameScene {
public:
    PatientChoiceScene() = default;

    // Patient items are tagged kFirstPatientTag + patient number (1 to 4).
    static constexpr int kFirstPatientTag = 100;
    // Settings key: games started on this device, counted up to kMaxCountedStarts.
    static constexpr const char* kStartTimesKey = "Doctor_Game_Start_Times";
    static constexpr int kMaxCountedStarts = 5;

    // A new scene: "xuan_bg.png", the layer, the bottom-centre layer (z-order 1) and the top layer
    // (z-order 2).
    static engine::Scene* scene();
    // This scene's id ("patients") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when initialisation fails.
    bool init() override;

    // Click sound, then the title through a 0.2 s fade.
    void homeCallback(engine::Ref* sender);
    // Click sound, selection frame on the item, patient and complaint into GameState, then
    // the examination room through a 0.3 s fade. The complaint is the start count while it is 4 or
    // less, a random 1 to 4 after.
    void menuCallback(engine::Ref* sender);
    // The stored count plus one, stored and flushed; once the store holds more than 4, returns 5
    // and writes nothing (a value above 5 written by something else stays as it is).
    int getGameStartTimes();

    // The patient's item (1 to 4), or null; valid while the layer lives.
    engine::ImageMenuItem* getPatientItem(int patient) const;
    int getLastTappedPatient() const { return m_lastPatient; }

private:
    engine::Size m_designSize;
    engine::Layer* m_topLayer = nullptr;    // scene's, pinned to the top-left corner
    engine::Layer* m_bottomLayer = nullptr; // scene's, pinned to the bottom edge's middle
    engine::ImageMenuItem* m_patientItems[4] = {}; // owned by the tree: in the bottom layer's menu
    int m_lastPatient = 0;
};

} // namespace clinic
