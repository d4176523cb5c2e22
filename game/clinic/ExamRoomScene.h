// The examination room: the chosen patient with the complaint's body picture, the face rig whose
// eyes follow the finger, a tip picture showing the symptom, and a next button to the surgery door.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/clinic/PatientFaceRig.h"
#include "game/scenekit/DraggableSprite.h"
#include "game/scenekit/GameScene.h"
#include "game/scenekit/SceneRegistry.h"

namespace engine {
class ImageMenuItem;
class Ref;
class Scene;
class Sprite;
} // namespace engine

namespace clinic::kit { class BackgroundLayer; }

namespace clinic {

class ExamRoomScene : public kit::GameScene, public kit::DraggableSpriteDelegate {
public:
    ExamRoomScene() = default;

    static constexpr int kNextTag = 202;

    // A new scene: the layer, its background "bg_kanbing_end_start.png" (both z-order 0), the
    // patient layer (z-order 1) and the top layer (z-order 4).
    static engine::Scene* scene();
    // This scene's id ("exam_room") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when initialisation fails. Patient and complaint are read from GameState now.
    bool init() override;

    // Click sound; the next button (tag 202) goes to the surgery door through a 0.3 s fade.
    void topMenuCallBack(engine::Ref* sender);

    // The eyes follow the finger while it is down and moving; lifting it leaves them.
    void onTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // A dragged tool draws the eyes (the room has no tools of its own).
    void didStartMovingSprite(kit::DraggableSprite* sprite) override;
    void didMoveSprite(kit::DraggableSprite* sprite) override;
    void didEndMovingSprite(kit::DraggableSprite* sprite) override;

    void moveEyesToFollowTouch(const engine::Vec2& point, engine::Node* node);

    // Valid while the scene lives; null when not built (missing picture).
    PatientFaceRig* getFaceRig() const { return m_faceRig.get(); }
    engine::Sprite* getBody() const { return m_body; }
    engine::Sprite* getTip() const { return m_tip; }
    engine::Sprite* getOverlay() const { return m_overlay; }
    engine::ImageMenuItem* getNextItem() const { return m_nextItem; }

private:
    void addComplaintOverlay();
    void addSymptomTip();

    engine::Size m_designSize;
    int m_character = 0;
    Complaint m_complaint = Complaint::None;
    kit::BackgroundLayer* m_bgLayer = nullptr;            // the scene's (handed over by the scene function)
    engine::Layer* m_patientLayer = nullptr;   // the scene's
    engine::Layer* m_topLayer = nullptr;       // the scene's
    engine::Sprite* m_topStrip = nullptr; // owned by the tree: in the top layer
    engine::ImageMenuItem* m_nextItem = nullptr; // owned by the tree: in the top layer
    engine::Sprite* m_body = nullptr;          // child of the patient layer, carries the rig
    engine::Sprite* m_tip = nullptr;           // child of the body
    engine::Sprite* m_overlay = nullptr;       // child of the body
    engine::RefPtr<PatientFaceRig> m_faceRig;
};

} // namespace clinic
