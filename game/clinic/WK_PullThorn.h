// The splinter-removal scene (complaint 2): the patient's finger with a splinter above a desk of
// tools, treated in six steps, each unlocked by the one before: pincers onto the splinter, a shake
// of the device pulls it out, the spray bottle washes the wound and leaves three drops, tissues
// wipe them off, the tweezers clean the wound, the plaster goes on; then the next button leads to
// the result scene.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/scenekit/JXShakeAccelerateSprite.h"
#include "game/scenekit/JXTouchableSprite.h"
#include "game/scenekit/SHIAPScene.h"

#include <cstdint>
#include <vector>

namespace engine {
class Layer;
class MenuItemImage;
class Node;
class Ref;
class Scene;
class Sprite;
} // namespace engine

class SHBgLayer;

class WK_PullThorn : public SHIAPScene, public JXTouchableSpriteDelegate, public JXShakeAccelerateSpriteDelegate {
public:
    // Tool tags.
    static constexpr int kPincersTag = 6000;
    static constexpr int kSprayTag = 6001;
    static constexpr int kTissueBoxTag = 6002;
    static constexpr int kTweezersTag = 6003;
    static constexpr int kPlasterTag = 6004;
    static constexpr int kTissueTag = 6005;
    static constexpr int kNextButtonTag = 202;
    // The three water drops: 5000, 5001, 5002.
    static constexpr int kFirstDropTag = 5000;
    static constexpr int kDropCount = 3;
    // Seconds between two plays of the spray sound while the water runs.
    static constexpr float kSpraySoundInterval = 3.0f;

    // A new scene: background "bg_zhaci.png", this layer, then the hand, desk, top (z 0) and hint
    // (z 5) layers. Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when the scene base cannot be initialised.
    static WK_PullThorn* create();
    bool init() override;

    // --- tools ---
    void didStartMovingSprite(JXTouchableSprite* sprite) override;
    // Dispatched on the tool's tag.
    void didMoveSprite(JXTouchableSprite* sprite) override;
    void didEndMovingSprite(JXTouchableSprite* sprite) override;
    // The shake that pulls the splinter out (reported by the pincers arm on the splinter).
    void startOrResumeShakeOutFlour(JXShakeAccelerateSprite* sprite) override;
    // The other way past the shake, for devices without an accelerometer and children who cannot
    // shake one safely: kFingerPullAfter seconds into the shake step, a finger on the pincers at the
    // splinter that drags kFingerPullDistance units any way but into the finger pulls it as a shake
    // does (a finger already down then counts from where it is). Once, and only while the shake
    // has not come. After the usual idle wait the gesture hint's hand shows that pull.
    static constexpr float kFingerPullAfter = 4, kFingerPullDistance = 30;
    void enableFingerPull(float dt = 0);
    // The finger pulled: as a shake (nothing once the splinter is out).
    void pullThornByFinger();
    // Whether a finger can pull now.
    bool isFingerPullEnabled() const { return m_bFingerPull; }

    // --- tissues: the layer's own touches, on only while the drops are there; a tissue follows the
    // finger that took it from the box, and only that finger lets it go ---
    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

    // --- the steps ---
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
    void playPenshuiSound(float dt = 0);
    void stopPenshuiSound();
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
    void toNextScene(engine::Ref* sender);

    // --- what the scene shows (children of the content layers; valid while the scene lives,
    // null where a tool's picture is missing or the tool has gone) ---
    engine::Layer* getTopLayer() const { return m_pTopLayer; }
    engine::Layer* getHandLayer() const { return m_pHandLayer; }
    engine::Layer* getDeskLayer() const { return m_pDeskLayer; }
    engine::Layer* getHintLayer() const { return m_pHintLayer; }
    SHBgLayer* getBgLayer() const { return m_pBgLayer; }
    engine::MenuItemImage* getNextItem() const { return m_pNextItem; }
    engine::Sprite* getFinger() const { return m_pFinger; }
    // Overlays 1, 2, 3, 5 and 6 of the finger (1-based as their pictures are numbered; 4 is the splinter).
    engine::Sprite* getOverlay(int number) const;
    engine::Sprite* getThorn() const { return m_pThorn; }
    JXShakeAccelerateSprite* getShakeArm() const { return m_pShakeArm; }
    engine::Sprite* getPincersArm() const { return m_pPincersArm; }
    engine::Sprite* getPlasterPreview() const { return m_pPlasterPreview; }
    engine::Sprite* getStuckPlaster() const { return m_pStuckPlaster; }
    JXTouchableSprite* getPincers() const { return m_pPincers; }
    JXTouchableSprite* getSpray() const { return m_pSpray; }
    engine::Sprite* getTissueBox() const { return m_pTissueBox; }
    JXTouchableSprite* getTweezers() const { return m_pTweezers; }
    JXTouchableSprite* getPlaster() const { return m_pPlaster; }
    JXTouchableSprite* getTissue() const { return m_pTissue; }
    const std::vector<engine::RefPtr<engine::Node>>& getDrops() const { return m_obDrops; }
    engine::Node* getWaterEffect() const { return m_pWaterEffect.get(); }
    int32_t getWaterSound() const { return m_nWaterSound; }

    // --- the state flags ---
    bool isPincersOnThorn() const { return m_bPincersOnThorn; }
    bool isTweezersOnWound() const { return m_bTweezersOnWound; }
    bool isPlasterOnWound() const { return m_bPlasterOnWound; }
    bool isSprayingStarted() const { return m_bSprayingStarted; }
    bool isTweezersFirstTime() const { return m_bTweezersFirstTime; }
    bool isSprayFirstTime() const { return m_bSprayFirstTime; }
    bool isThornReached() const { return m_bThornReached; }
    bool isTweezersApplied() const { return m_bTweezersApplied; }
    bool isWaterApplied() const { return m_bWaterApplied; }

protected:
    WK_PullThorn() = default;

private:
    // The hand's drag for the step: the tool's anchor onto the target's point at `targetFraction`.
    void hintTool(engine::Node* tool, engine::Node* target, engine::Vec2 targetFraction = {0.5f, 0.5f});
    void buildTop();
    void buildDesk();
    void buildHand();
    void buildFinger();
    // Whether the tool's position lies in its target rectangle (in the target's space).
    bool isToolOnTarget(const JXTouchableSprite* tool) const;

    void movePincers(JXTouchableSprite* pincers);
    void releasePincers(JXTouchableSprite* pincers);
    void moveSpray(JXTouchableSprite* spray);
    void releaseSpray(JXTouchableSprite* spray);
    void startWater(JXTouchableSprite* spray);
    void stopWater(JXTouchableSprite* spray);
    void moveTweezers(JXTouchableSprite* tweezers);
    void releaseTweezers(JXTouchableSprite* tweezers);
    void movePlaster(JXTouchableSprite* plaster);
    void releasePlaster(JXTouchableSprite* plaster);
    void wipeDropsUnder(engine::Node* tissue);
    engine::Vec2 inDeskLayer(const engine::Touch* touch) const;
    // The finger that holds the tissue, when it is one of `touches`.
    const engine::Touch* tissueTouchIn(const engine::TouchSet& touches) const;
    void pauseSprayFades();
    void resumeSprayFades();
    void releaseTissue();

    engine::Size m_obDesignSize;
    // The chosen patient (GameSharedService), read when the layer is built.
    int32_t m_nCharacter = 0;

    // Content layers (SHIAPScene::createContentLayer), owned by the scene once added to it.
    engine::Layer* m_pTopLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_pHandLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_pDeskLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_pHintLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    bool m_bFingerPull = false;
    engine::Layer* m_thornPull = nullptr; // owned by the tree: in the hint layer, cleared where it is emptied
    engine::Node* m_pullHintEnd = nullptr; // owned by the tree: in the hand layer, where the hand's pull ends
    // Set by the scene function; owned by the scene.
    SHBgLayer* m_pBgLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)

    // Owned through the node tree.
    engine::MenuItemImage* m_pNextItem = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pStrip = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pDesk = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pFinger = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pOverlay1 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pOverlay2 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pOverlay3 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pOverlay5 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pOverlay6 = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pThorn = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    JXShakeAccelerateSprite* m_pShakeArm = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pPincersArm = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pPlasterPreview = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pStuckPlaster = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    JXTouchableSprite* m_pPincers = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    JXTouchableSprite* m_pSpray = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    engine::Sprite* m_pTissueBox = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    JXTouchableSprite* m_pTweezers = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    JXTouchableSprite* m_pPlaster = nullptr; // owned by the tree: in a content layer (cleared where removed early)
    // The tissue in hand, while a finger holds it, and that finger.
    JXTouchableSprite* m_pTissue = nullptr; // owned by the tree: child of the desk layer while held; cleared when it leaves
    engine::RefPtr<engine::Touch> m_pTissueTouch;

    std::vector<engine::RefPtr<engine::Node>> m_obDrops;
    // Held here as well as by the bottle: the particle effect may take itself out of the tree.
    engine::RefPtr<engine::Node> m_pWaterEffect;
    int32_t m_nWaterSound = 0;

    bool m_bPincersOnThorn = false;
    bool m_bTweezersOnWound = false;
    bool m_bPlasterOnWound = false;
    bool m_bSprayingStarted = false;
    bool m_bTweezersFirstTime = true;
    bool m_bSprayFirstTime = true;
    // Set while the pincers are over the splinter; stays set once they were released there.
    bool m_bThornReached = false;
    bool m_bTweezersApplied = false;
    bool m_bWaterApplied = false;
};
