// The splinter-removal scene (complaint 2): the patient's finger with a splinter above a desk of
// tools, treated in six steps, each unlocked by the one before (SplinterStep); then the
// skeleton's next button leads on. It stands on TreatmentScene: the hand in the patient layer, the
// desk and its tools in the tool layer (both centred at the window's bottom), the top strip and
// the next button; a hint layer of its own (z 5) holds the shake hint. Where things go and how
// long they take is SplinterLayout's.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/clinic/SplinterLayout.h"
#include "game/clinic/TreatmentScene.h"
#include "game/scenekit/ShakeSprite.h"
#include "game/scenekit/DraggableSprite.h"
#include "game/scenekit/SceneRegistry.h"

#include <cstdint>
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

class ThornPull;

// The treatment's steps, in order: each is unlocked by the one before and only then lets its
// tool act; what a tool does outside its step is at most going back to the desk.
enum class SplinterStep : uint8_t {
    Pincers,  // the pincers onto the splinter
    Shake,    // a shake of the device (or a finger's pull) takes the splinter out
    Spray,    // the spray bottle washes the wound; released after the water ran, three drops come
    Tissues,  // tissues from the box wipe the drops
    Tweezers, // the tweezers clean the wound
    Plaster,  // the plaster goes on
    Done,     // the next button shows
};

class SplinterScene : public TreatmentScene, public kit::DraggableSpriteDelegate, public kit::ShakeSpriteDelegate {
public:
    SplinterScene() = default;

    // Tool tags.
    static constexpr int kPincersTag = 6000;
    static constexpr int kSprayTag = 6001;
    static constexpr int kTissueBoxTag = 6002;
    static constexpr int kTweezersTag = 6003;
    static constexpr int kPlasterTag = 6004;
    static constexpr int kTissueTag = 6005;
    // The three water drops: 5000, 5001, 5002.
    static constexpr int kFirstDropTag = 5000;
    static constexpr int kDropCount = SplinterLayout::kDropCount;
    // Seconds between two plays of the spray sound while the water runs.
    static constexpr float kSpraySoundInterval = 3.0f;

    // A new scene: background "bg_zhaci.png", this layer, the skeleton's layers and the hint layer.
    static engine::Scene* scene();
    // This scene's id ("splinter") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when the scene base cannot be initialised.
    bool init() override;
    const kit::SceneKind& sceneKind() const override { return kScene; }

    // The step the treatment is at.
    SplinterStep getStep() const { return m_step; }

    // --- tools ---
    void didStartMovingSprite(kit::DraggableSprite* sprite) override;
    // Dispatched on the tool's tag.
    void didMoveSprite(kit::DraggableSprite* sprite) override;
    void didEndMovingSprite(kit::DraggableSprite* sprite) override;
    // The shake that pulls the splinter out (reported by the pincers arm on the splinter).
    void startOrResumeShakeOutFlour(kit::ShakeSprite* sprite) override;
    // The other way past the shake, for devices without an accelerometer and children who cannot
    // shake one safely: kFingerPullAfter seconds into the shake step, a finger on the pincers at the
    // splinter that drags kFingerPullDistance units any way but into the finger pulls it as a shake
    // does (a finger already down then counts from where it is). Once, and only while the shake
    // has not come. After the usual idle wait the gesture hint's hand shows that pull.
    static constexpr float kFingerPullAfter = 4, kFingerPullDistance = 30;
    // Pincers held over the splinter this long close on it as a release there would; the finger
    // that holds them is then the one the pull follows (and the only one).
    static constexpr float kPincersCloseAfter = 1;
    void enableFingerPull(float dt = 0);
    // The finger pulled: as a shake (nothing once the splinter is out).
    void pullThornByFinger();
    // Whether a finger can pull now.
    bool isFingerPullEnabled() const { return m_fingerPull; }

    // --- tissues: the layer's own touches, on only while the drops are there; a tissue follows the
    // finger that took it from the box, and only that finger lets it go ---
    void onTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

    // --- the steps: each does nothing outside the step it belongs to ---
    void initTool();
    void readyToMakeOutThorn();
    void returnToOriginalStatus();
    void readyToPutWoundPaste();
    void returnToPasteOriginalStatus();
    // Keeps the dragged tool within the desk layer's visible frame (the spray bottle's rule).
    void toolUnitCheckLightMoveCheck(engine::Node* tool);
    void beginShakeAction();
    // Steps 1 and 2 without the pincers, the splinter's picture or the arm that reports the
    // shake: the splinter flies out by itself, then animationAfterShake.
    void pullThornOut();
    void beginShakeCallBack(engine::Node* tip);
    void animationAfterShake();
    // Plays "shui.mp3" and keeps its effect id; scheduled every 3 s while the water runs.
    void playSpraySound(float dt = 0);
    void stopSpraySound();
    void afterPourOutWater();
    // Step 4 over without a wipe (no tissue box, no tissue or no drops to see): the drops go,
    // the tweezers and the plaster come in.
    void endTissueStep();
    void removeSp(engine::Node* spray);
    // A tissue's flight ended: it is removed; once no drop is left (the first time only) a tissue
    // still in hand goes out too, the layer's touches go off and the tweezers and plaster come in.
    void moveInTool(engine::Node* tissue);
    void setNipperAnimation();
    void moveOutNipper();
    void beginToPasteAnimation();

    // --- what the scene shows (children of the content layers; valid while the scene lives,
    // null where a tool's picture is missing or the tool has gone); the hand is in the patient
    // layer, the desk and the tools in the tool layer ---
    engine::Layer* getHintLayer() const { return m_hintLayer; }
    engine::Sprite* getFinger() const { return m_finger; }
    // Overlays 1, 2, 3, 5 and 6 of the finger (1-based as their pictures are numbered; 4 is the splinter).
    engine::Sprite* getOverlay(int number) const;
    engine::Sprite* getThorn() const { return m_thorn; }
    kit::ShakeSprite* getShakeArm() const { return m_shakeArm; }
    engine::Sprite* getPincersArm() const { return m_pincersArm; }
    engine::Sprite* getPlasterPreview() const { return m_plasterPreview; }
    engine::Sprite* getStuckPlaster() const { return m_stuckPlaster; }
    kit::DraggableSprite* getPincers() const { return m_pincers; }
    kit::DraggableSprite* getSpray() const { return m_spray; }
    engine::Sprite* getTissueBox() const { return m_tissueBox; }
    kit::DraggableSprite* getTweezers() const { return m_tweezers; }
    kit::DraggableSprite* getPlaster() const { return m_plaster; }
    kit::DraggableSprite* getTissue() const { return m_tissue; }
    const std::vector<engine::RefPtr<engine::Node>>& getDrops() const { return m_drops; }
    engine::Node* getWaterEffect() const { return m_waterEffect.get(); }
    int32_t getWaterSound() const { return m_waterSound; }

    // --- within a step ---
    // Whether the step's own tool is over its target (the pincers, the tweezers, the plaster), as
    // its last move left it.
    bool isToolOverTarget() const { return m_toolOverTarget; }
    // Whether the tweezers' stroke has begun cleaning the wound (undone when they are lifted off it).
    bool isWoundCleaned() const { return m_woundCleaned; }

private:
    // The hand's drag for the step: the tool's anchor onto the target's point at `targetFraction`.
    void hintTool(engine::Node* tool, engine::Node* target, engine::Vec2 targetFraction = {0.5f, 0.5f});
    void buildHand();
    void buildFinger();
    // Where the splinter flies once pulled, in the finger's space.
    engine::Vec2 thornExit() const;
    // Whether the tool's position lies in its target rectangle (in the target's space).
    bool isToolOnTarget(const kit::DraggableSprite* tool) const;

    void movePincers(kit::DraggableSprite* pincers);
    void releasePincers(kit::DraggableSprite* pincers);
    void moveSpray(kit::DraggableSprite* spray);
    void releaseSpray(kit::DraggableSprite* spray);
    void startWater(kit::DraggableSprite* spray);
    void stopWater(kit::DraggableSprite* spray);
    void moveTweezers(kit::DraggableSprite* tweezers);
    void releaseTweezers(kit::DraggableSprite* tweezers);
    void movePlaster(kit::DraggableSprite* plaster);
    void releasePlaster(kit::DraggableSprite* plaster);
    void wipeDropsUnder(engine::Node* tissue);
    engine::Vec2 inDeskLayer(const engine::Touch* touch) const;
    // The finger that holds the tissue, when it is one of `touches`.
    const engine::Touch* tissueTouchIn(const engine::TouchSet& touches) const;
    void pauseSprayFades();
    void resumeSprayFades();
    void releaseTissue();
    // Moves the treatment on from `from` to the step after it; false (and nothing changes) when
    // the treatment is not at `from`.
    bool leaveStep(SplinterStep from);

    SplinterStep m_step = SplinterStep::Pincers;
    bool m_toolOverTarget = false;
    bool m_woundCleaned = false;
    // How much of the finger's picture lies below the frame and is not drawn (units).
    float m_fingerCut = 0;

    // The shake hint's layer over the skeleton's (GameScene::createContentLayer).
    engine::Layer* m_hintLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    bool m_fingerPull = false;
    ThornPull* m_thornPull = nullptr; // owned by the tree: in the hint layer, cleared where it is emptied
    engine::Node* m_pullHintEnd = nullptr; // owned by the tree: in the hand layer, where the hand's pull ends

    // Owned through the node tree.
    engine::Sprite* m_finger = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_overlay1 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_overlay2 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_overlay3 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_overlay5 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_overlay6 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_thorn = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    kit::ShakeSprite* m_shakeArm = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pincersArm = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_plasterPreview = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_stuckPlaster = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    kit::DraggableSprite* m_pincers = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    kit::DraggableSprite* m_spray = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_tissueBox = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    kit::DraggableSprite* m_tweezers = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    kit::DraggableSprite* m_plaster = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    // The tissue in hand, while a finger holds it, and that finger.
    kit::DraggableSprite* m_tissue = nullptr; // owned by the tree: child of the desk layer while held; cleared when it leaves
    engine::RefPtr<engine::Touch> m_tissueTouch;

    std::vector<engine::RefPtr<engine::Node>> m_drops;
    // Held here as well as by the bottle: the particle effect may take itself out of the tree.
    engine::RefPtr<engine::Node> m_waterEffect;
    int32_t m_waterSound = 0;
};

} // namespace clinic
