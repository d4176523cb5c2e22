// The drip needle on the back of the hand (after the temperature for a cold, after the microscope
// for diarrhoea): the hand lies above the desk with three tools on it, used in turn. The swab dabs
// antiseptic on the hand (two stains fade in while it is held there), the drip needle is dragged on
// and pushed in, the plaster goes over it; then the next button leads to the infusion.
#pragma once

#include "game/clinic/ToolTray.h"
#include "game/scenekit/SceneRegistry.h"

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

namespace clinic {

class HandDripScene : public ToolTray {
public:
    HandDripScene() = default;


    static constexpr int kSwabTag = 1001, kNeedleTag = 1002, kPlasterTag = 1003;
    // z-orders in the tool layer (desk 1, hand 2) and on the hand.
    static constexpr int kDeskZ = 1, kHandZ = 2, kPlasterBelowHandZ = 1, kPlasterDraggedZ = 4;
    static constexpr int kMaskZ = 3, kStain1Z = 4, kStain2Z = 1, kNeedleOnHandZ = 1, kPlasterOnHandZ = 5;

    // A new scene: background "bg_shoubu.png", this layer, then the patient (empty), tool, menu and
    // strip layers.
    static engine::Scene* scene();
    // This scene's id ("hand_drip") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when the scene base cannot be initialised. The patient is read now.
    bool init() override;

    // The three tools as the table gives them, then the swab is made current.
    void createToolSets();
    // The plaster goes below the hand first (current or not, unless it is being dragged); then the
    // tray's beckoning.
    void tipToMoveToolAction(engine::Node* tool) override;
    // The tray's start; the plaster is lifted above the hand while dragged.
    void didStartMovingSprite(kit::DraggableSprite* tool) override;
    // The drip needle's box: its tip (top-left corner) within x 0 … W − w and y d … 0.95·h.
    void checkToolMoveIsOutScope(engine::Node* tool) override;
    // The needle, docked, is pushed in: 1 s up and to the left; then actionToolNeedleInCallBack.
    void actionToolNeedleIn(engine::Node* needle);
    // The plaster becomes the current tool.
    void actionToolNeedleInCallBack(engine::Node* needle);

    // --- what the scene shows (valid while the scene lives; null where a picture is missing) ---
    engine::Sprite* getHand() const { return m_hand; }
    engine::Sprite* getStain1() const { return m_stain1; }
    engine::Sprite* getStain2() const { return m_stain2; }

protected:
    const kit::SceneKind& sceneKind() const override { return kScene; }

    // The plaster goes below the hand as the needle docks.
    void needleWillDock(kit::DraggableSprite* needle) override;
    void needlePushedIn(engine::Node* needle) override;

private:
    engine::Sprite* m_hand = nullptr;    // child of the tool layer: the part
    engine::Sprite* m_stain1 = nullptr;  // children of the hand
    engine::Sprite* m_stain2 = nullptr; // owned by the tree: child of the hand
};

} // namespace clinic
