// The arm blood draw (complaint 4, first after the surgery door): the patient's bare arm hangs from
// the top left corner over the desk, with four tools on the desk used in turn. The swab dabs
// antiseptic on the inside of the elbow; the blood needle is dragged on, slides into place and is
// pushed in; the blood tube is dragged onto the needle, blood rises in it while drops fall, then
// needle and tube are pulled out and leave; the plaster goes on. The next button then leads to the
// microscope, which looks at the blood drawn here.
#pragma once

#include "game/clinic/ToolTray.h"
#include "game/scenekit/SceneRegistry.h"

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

namespace clinic {

class ArmBloodDrawScene : public ToolTray {
public:
    ArmBloodDrawScene() = default;


    static constexpr int kSwabTag = 1001, kNeedleTag = 1002, kTubeTag = 1003, kPlasterTag = 1004;
    // z-orders in the tool layer and on the arm.
    static constexpr int kDeskZ = 0, kToolZ = 0, kArmZ = 0;
    static constexpr int kStain2Z = 1, kNeedleOnArmZ = 1, kMaskZ = 3, kStain1Z = 4, kPlasterOnArmZ = 5;
    // On the needle: the tube docked onto it, the tip arrow over it.
    static constexpr int kTubeOnNeedleZ = 1, kTipArrowZ = 10;
    // In the tube, behind its glass: the blood and the falling drop.
    static constexpr int kBloodZ = -1;
    // The blood rises in this many frames.
    static constexpr int kFillFrames = 10;

    // A new scene: background "bg_gebo_1.png", this layer, then the patient, tool, menu and strip
    // layers.
    static engine::Scene* scene();
    // This scene's id ("arm_blood") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when the scene base cannot be initialised. The patient is read now.
    bool init() override;

    // The four tools as the table gives them, then the swab is made current.
    void createToolSets();
    // Stops the tool, sets fresh drag; the tube, when current, shows the tip arrow (the tip circle
    // is not used for it); any other current tool shows the tip circle.
    void didStartMovingSprite(kit::DraggableSprite* tool) override;
    // Tip circle hidden. Fresh drag: home in 0.3 s (the tube hides the tip arrow first). The swab
    // after touching the mask: it leaves and the stains finish their fade.
    void didEndMovingSprite(kit::DraggableSprite* tool) override;

    // The needle, docked, is pushed in: 1 s up and to the left; then actionToolNeedleInCallBack.
    void actionToolNeedleIn(engine::Node* needle);
    // After the push: the tip arrow on the needle starts its glide and the tube becomes current.
    // Nothing for any other node.
    void actionToolNeedleInCallBack(engine::Node* needle);
    // One glide of the tip arrow towards the needle's port (0.5 s), then the next one, for ever.
    void tipArrowAction(engine::Node* arrow, engine::Node* needle);
    // The tube has docked: the blood rises in 2 s (ten frames) while a drop falls every 0.4 s;
    // then actionToolNeedleOut.
    void actionToolDrawBloodCallBack(engine::Node* tube);
    // One fall of the blood drop into the tube (0.4 s), then the next one.
    void actionBloodDrop(engine::Node* drop);
    // The tube is full: the drop goes, the needle slides back in 0.5 s and leaves to the left with
    // the tube on it.
    void actionToolNeedleOut(engine::Node* ignored, engine::Node* tube);

    // --- what the scene shows (valid while the scene lives; null where a picture is missing or the
    // node is gone) ---
    engine::Sprite* getArm() const { return m_arm; }
    engine::Sprite* getStain1() const { return m_stain1; }
    engine::Sprite* getStain2() const { return m_stain2; }
    // On the needle from the end of its push until the tube docks.
    engine::Sprite* getTipArrow() const { return m_tipArrow; }
    // In the tube while it fills.
    engine::Sprite* getBloodDrop() const { return m_bloodDrop; }
    engine::Sprite* getBloodFill() const { return m_bloodFill; }

protected:
    const kit::SceneKind& sceneKind() const override { return kScene; }
    void moveCurrentTool(kit::DraggableSprite* tool, const engine::Vec2& p) override;
    void toolDidLeaveScene(engine::Node* tool) override;

    void needlePushedIn(engine::Node* needle) override;
    // The tube docks on the needle: with a needle that stands in for its missing picture nobody
    // can aim at it, so the tube plays its step too.
    bool playsItself(const engine::Node* tool) const override;
    engine::Vec2 standInTarget(const engine::Node* tool) const override;

private:
    void moveTube(kit::DraggableSprite* tube, const engine::Vec2& p);
    void arrowGlided(engine::Node* arrow);
    void bloodFilled(engine::Node* fillOrTube);
    void pulledOut(engine::Node* needle);
    void removeTipArrow();
    void removeBloodDrop();
    void startDrop(engine::Node* drop);

    engine::Sprite* m_arm = nullptr;       // child of the patient layer: the part
    engine::Sprite* m_stain1 = nullptr;    // children of the arm
    engine::Sprite* m_stain2 = nullptr; // owned by the tree: child of the arm
    engine::Sprite* m_tipArrow = nullptr;  // child of the needle
    engine::Sprite* m_bloodDrop = nullptr; // child of the tube
    engine::Sprite* m_bloodFill = nullptr; // child of the tube
};

} // namespace clinic
