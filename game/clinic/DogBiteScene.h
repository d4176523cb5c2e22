// The dog-bite treatment (complaint 3): the patient's bitten arm hangs from the top right corner
// over the desk, and three sets of tools slide in one after the other:
//   1. spray water on the wound (it washes away while the spray is held on it), then wipe the
//      water beads off with a tissue from the box;
//   2. clean the wound with the tweezers, wrap it with the bandage roll;
//   3. dab antiseptic with the tweezers, give an injection (dock the syringe, touch the plunger),
//      stick the plaster on; then the next button leads to the result scene.
// Built on the treatment tool tray; the layer's own multi-touch input serves the tissue.
#pragma once

#include "engine/base/RefPtr.h"
#include "game/clinic/ToolTray.h"
#include "game/scenekit/SceneRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

namespace clinic {

class DogBiteScene : public ToolTray {
public:
    DogBiteScene() = default;

    // Tool tags.
    static constexpr int kTissueBoxTag = 1001;
    static constexpr int kSprayTag = 1002;
    static constexpr int kCleanTweezersTag = 1003;
    static constexpr int kBandageRollTag = 1004;
    static constexpr int kSwabTweezersTag = 1005;
    static constexpr int kSyringeTag = 1006;
    static constexpr int kPlungerTag = 1007;
    static constexpr int kPlasterTag = 1008;
    static constexpr int kTissueTag = 1009;
    // Water beads 100, 101, 102.
    static constexpr int kFirstBeadTag = 100;
    static constexpr int kBeadCount = 3;
    // Seconds between two plays of the spray sound while the water runs.
    static constexpr float kSpraySoundInterval = 3.0f;

    // A new scene on "bg_gebo_2.png".
    static engine::Scene* scene();
    // This scene's id ("dog_bite") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when the scene base cannot be initialised.
    bool init() override;

    // --- the tray, with this scene's differences ---
    // Touching the plunger (once the syringe is in) pushes it home and ends the injection.
    void didStartMovingSprite(kit::DraggableSprite* tool) override;
    void didEndMovingSprite(kit::DraggableSprite* tool) override;
    // The spray bottle's anchor corner stays in x [0.4·w, w], y [d, 0.9·H].
    void checkToolMoveIsOutScope(engine::Node* tool) override;
    // Tip circle gone, the plaster shrinks to half its size, the next button shows.
    void actionToolAllEndCallBack(engine::Node* node) override;

    void createFirstToolSets();
    void createSecondToolSets();
    void createThirdToolSets();
    // Slides a tool in by (−W, 0) in 0.5 s, then actionToolMoveInSceneCallBack.
    void actionToolMoveInScene(engine::Node* tool);
    void actionToolMoveInSceneCallBack(engine::Node* tool);

    // Plays "shui.mp3" and keeps its id; scheduled every 3 s while the water runs.
    void playSpraySound(float dt = 0);
    // Unschedules the repeat (the sound that plays is stopped by the caller).
    void stopSpraySound();

    void createWaterBeadArray();
    // One cycle of a wiped bead's trickle (it stays out of sight at the wiped scale).
    void actionWaterBead(engine::Node* bead);
    // Removes a finished tissue (and forgets it).
    void actionToolRemove(engine::Node* node);

    void actionToolNeedleIn(engine::Node* syringe);
    void actionToolNeedleInCallBack(engine::Node* syringe);
    void tipArrowAction(engine::Node* arrow, engine::Node* syringe);
    void actionToolNeedleOut(engine::Node* plunger);
    // The needle comes out (back to the dock point) and the syringe leaves the scene.
    void pullSyringeOut(engine::Node* syringe);

    // The tissue: taken from the box, moved under the finger that took it (only that finger's lift
    // lets it go), wiping the beads.
    void onTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

    // --- what the scene shows (owned by the node tree; null where a picture is missing or the
    // node has gone) ---
    engine::Sprite* getArm() const { return m_arm; }
    engine::Sprite* getWound() const { return m_wound; }
    engine::Sprite* getCleanedWound() const { return m_cleanedWound; }
    engine::Sprite* getBandage() const { return m_bandage; }
    engine::Sprite* getStain1() const { return m_stain1; }
    engine::Sprite* getStain2() const { return m_stain2; }
    engine::Sprite* getTipArrow() const { return m_tipArrow; }
    engine::Sprite* getTissueBox() const { return m_tissueBox; }
    kit::DraggableSprite* getTissue() const { return m_tissue; }
    // Held by the scene as well as by the bottle, so it never dangles.
    engine::Node* getWaterEffect() const { return m_waterEffect.get(); }
    const std::vector<engine::RefPtr<engine::Sprite>>& getWaterBeads() const { return m_waterBeads; }
    int32_t getSpraySound() const { return m_spraySound; }
    const engine::Vec2& getPlungerStart() const { return m_plungerStart; }
    const engine::Vec2& getPlungerEnd() const { return m_plungerEnd; }

protected:
    void moveCurrentTool(kit::DraggableSprite* tool, const engine::Vec2& p) override;
    void toolDidLeaveScene(engine::Node* tool) override;
    const kit::SceneKind& sceneKind() const override { return kScene; }
    // The spray, the cleaning tweezers and the bandage roll work on the wound, not the mask.
    engine::Vec2 standInTarget(const engine::Node* tool) const override;

private:
    void buildArm();
    engine::Sprite* addArmPicture(const std::string& file, int z, const engine::Vec2& fraction);
    engine::Rect woundBox() const;
    engine::Vec2 armPoint(const engine::Vec2& fraction) const;
    void moveSpray(kit::DraggableSprite* spray, const engine::Vec2& p);
    void startWater(kit::DraggableSprite* spray);
    void stopWater();
    void endSprayOnWound(kit::DraggableSprite* spray);
    // Docks the tool on the arm and slides it to the dock point, then calls `then` (which is kept,
    // with what it captures, until the slide ends or is stopped).
    void dockAndSlide(kit::DraggableSprite* tool, int z, engine::Callback then);
    void pushPlunger(kit::DraggableSprite* plunger);
    void releaseTissue();
    engine::Vec2 inToolLayer(const engine::Touch* touch) const;
    // The finger that holds the tissue, when it is one of `touches`.
    const engine::Touch* tissueTouchIn(const engine::TouchSet& touches) const;
    void sendTissue(const engine::Vec2& to);
    void arrowGlided(engine::Node* arrow);
    void syringeOut(engine::Node* syringe);

    engine::Sprite* m_arm = nullptr; // owned by the tree: child of the patient layer; the part
    engine::Sprite* m_wound = nullptr; // owned by the tree: child of the arm
    engine::Sprite* m_cleanedWound = nullptr; // owned by the tree: child of the arm
    engine::Sprite* m_bandage = nullptr; // owned by the tree: child of the arm
    engine::Sprite* m_stain1 = nullptr; // owned by the tree: child of the arm
    engine::Sprite* m_stain2 = nullptr; // owned by the tree: child of the arm
    // On the syringe while it waits for the plunger.
    engine::Sprite* m_tipArrow = nullptr; // owned by the tree: child of the syringe; cleared when removed
    engine::Sprite* m_tissueBox = nullptr; // owned by the tree: child of the tool layer
    // The tissue in hand: from a touch that began on the box until it has flown off.
    kit::DraggableSprite* m_tissue = nullptr; // owned by the tree: child of the tool layer; cleared when it flies off
    // A finger holds the tissue (it is not yet flying back or off).
    bool m_tissueHeld = false;
    engine::RefPtr<engine::Touch> m_tissueTouch; // the finger that holds it
    // The tissue box is on its way out: no more tissues.
    bool m_tissueBoxLeaving = false;
    engine::RefPtr<engine::Node> m_waterEffect;
    std::vector<engine::RefPtr<engine::Sprite>> m_waterBeads;
    // Id of the last "shui.mp3" played; −1 when none plays.
    int32_t m_spraySound = -1;
    engine::Vec2 m_plungerStart;
    engine::Vec2 m_plungerEnd;
};

} // namespace clinic
