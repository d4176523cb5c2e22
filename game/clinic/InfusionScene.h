// The infusion, last treatment of a cold and of diarrhoea: the patient sits behind the desk with
// the drip running from a bottle in the top left corner. With a cold the nose runs: a tissue pulled
// from the box wipes it, and an ice pack can be laid on the forehead. With diarrhoea five sweat
// beads stand on the face and tissues wipe them off; each comes back after a moment. There is no
// goal: the next button, shown from the start, leads to the result scene.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/clinic/PatientFaceRig.h"
#include "game/clinic/TreatmentScene.h"
#include "game/scenekit/DraggableSprite.h"
#include "game/scenekit/SceneRegistry.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

namespace clinic {

class InfusionScene : public TreatmentScene, public kit::DraggableSpriteDelegate {
public:
    InfusionScene() = default;


    static constexpr int kTissueBoxTag = 1001, kTissueTag = 1002, kIcePackTag = 1003;
    static constexpr int kBeadCount = 5;

    // A new scene: background "bg_kanbing_end_start.png", this layer, then the body, patient, tool,
    // menu and strip layers.
    static engine::Scene* scene();
    // This scene's id ("infusion") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when the scene base cannot be initialised. Patient and complaint are read now.
    bool init() override;

    // --- the face rig (the infusion's copy) ---
    void moveEyesToFollowTouch(const engine::Vec2& point, engine::Node* node);

    // The five sweat beads on the body, in list order.
    void createSweatBeadArray();
    // One drop of the drip: it swells at the bottle's spout (0.5 s), falls twice its height (0.4 s),
    // fades (0.2 s) and waits 2 s; then the next. For ever.
    void actionDripDropCallBack(engine::Node* drop);
    // A wiped bead comes back: 1 to 3 s away, then it grows and fades in (0.5 s).
    void actionSweatBeadCallBack(engine::Node* bead);
    // Removes the node with clean-up; the tissue's removal lets the box give a new one.
    void actionToolRemove(engine::Node* node);
    // The ice pack can be picked up.
    void actionToolMoveInCallBack(engine::Node* node);

    // --- the tissue: the layer's own touches ---
    // Eyes follow; a touch on the tissue box takes a tissue (when none exists). The tissue follows
    // that finger only, and only its lift lets the tissue go.
    void onTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    // Eyes follow; the tissue follows the finger while the finger is inside it, wiping what it covers.
    void onTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    // The tissue taken by this touch goes back into the box (nothing wiped) or is thrown off to the right.
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

    // --- the ice pack (and a tissue grabbed by a new touch) ---
    void didStartMovingSprite(kit::DraggableSprite* sprite) override;
    // The ice pack over the forehead mark goes onto the forehead for good.
    void didMoveSprite(kit::DraggableSprite* sprite) override;
    // Touches off; an ice pack that did not reach the forehead slides back to the desk (0.3 s).
    void didEndMovingSprite(kit::DraggableSprite* sprite) override;

    // --- what the scene shows (valid while the scene lives; null where a picture is missing or
    // the node does not exist) ---
    Complaint getComplaint() const { return m_complaint; }
    PatientFaceRig* getFaceRig() const { return m_faceRig.get(); }
    engine::Sprite* getBody() const { return m_body; }
    engine::Sprite* getDripBottle() const { return m_dripBottle; }
    engine::Sprite* getDripDrop() const { return m_dripDrop; }
    engine::Sprite* getDripLiquid() const { return m_dripLiquid; }
    engine::Sprite* getTissueBox() const { return m_tissueBox; }
    kit::DraggableSprite* getTissue() const { return m_tissue; }
    kit::DraggableSprite* getIcePack() const { return m_icePack; }
    engine::Sprite* getForeheadMark() const { return m_foreheadMark; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getSweatBeads() const { return m_sweatBeads; }
    bool isFreshDrag() const { return m_freshDrag; }

protected:
    const kit::SceneKind& sceneKind() const override { return kScene; }

private:
    void buildDrip();
    void buildBody();
    void buildDesk();
    engine::Vec2 inDesk(const engine::Node* node) const;
    engine::Vec2 inDesk(const engine::Touch* touch) const;
    // The finger that took the tissue in hand, when it is one of `touches`.
    const engine::Touch* tissueTouchIn(const engine::TouchSet& touches) const;
    void wipeUnder(const engine::Rect& tissueBox);
    void sendTissueAway();

    Complaint m_complaint = Complaint::None;
    PatientFaceRig* rig() const { return m_faceRig.get(); }
    engine::RefPtr<PatientFaceRig> m_faceRig;
    engine::Sprite* m_body = nullptr;          // child of the body layer, carries the rig and beads
    engine::Size m_bodySize;
    engine::Sprite* m_dripBottle = nullptr;    // child of the patient layer
    engine::Sprite* m_dripDrop = nullptr;      // children of the bottle
    engine::Sprite* m_dripLiquid = nullptr; // owned by the tree: child of the bottle
    engine::Sprite* m_foreheadMark = nullptr;  // child of the body, hidden (cold)
    engine::Sprite* m_tissueBox = nullptr;     // child of the desk
    kit::DraggableSprite* m_icePack = nullptr;    // child of the desk, then of the body
    kit::DraggableSprite* m_tissue = nullptr;     // child of the desk while it exists
    // The tissue was taken by the touch that is still down (a tissue flying away is not).
    bool m_tissueInHand = false;
    engine::RefPtr<engine::Touch> m_tissueTouch; // that touch, while the tissue is in hand
    // The tissue in hand has wiped nothing yet (the ice pack's drag has no part in it).
    bool m_freshDrag = false;
    std::vector<engine::RefPtr<engine::Sprite>> m_sweatBeads;
};

} // namespace clinic
