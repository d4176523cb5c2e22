// The temperature scene, first treatment of a cold: the patient faces the player with the live
// face rig, the player drags the thermometer into the mouth, a number bar counts the reading up a
// tenth of a degree every 0.1 s from a random start (36.0–37.0) to a random fever (38.0–40.0), and
// the next button, shown when the count stops, leads to the drip needle on the hand.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/clinic/PatientFaceRig.h"
#include "game/scenekit/JXTouchableSprite.h"
#include "game/scenekit/SHIAPScene.h"

#include <string>

namespace engine {
class Layer;
class MenuItemImage;
class Ref;
class Scene;
class Sprite;
} // namespace engine

class JXImageLabelSprite;
class SHBgLayer;

class WK_Temperature : public SHIAPScene, public JXTouchableSpriteDelegate {
public:
    static constexpr int kThermometerTag = 4000;
    static constexpr int kNextTag = 202;
    // Opacity of the thermometer in the mouth while the dragged one is over the mouth.
    static constexpr uint8_t kPreviewOpacity = 80;
    // The thermometer's measuring tip in its picture (fractions of its size: the top end's rounded
    // point). It, not where the child holds the thermometer, must be over the mouth.
    static constexpr float kTipX = 0.17f, kTipY = 0.93f;
    // Seconds between two steps of the count.
    static constexpr float kCountInterval = 0.1f;

    // A new scene: background "bg_kanbing_end_start.png", this layer, the body layer, the tool
    // layer and the top layer, all z-order 0. Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when the scene base cannot be initialised. Seeds the C library's generator
    // with the current time and draws the start reading, then the fever.
    static WK_Temperature* create();
    bool init() override;

    // --- the thermometer ---
    void didStartMovingSprite(JXTouchableSprite* sprite) override;
    // The thermometer's top-left corner over the mouth grown by a fifth on every side shows the
    // preview; anywhere else hides it.
    void didMoveSprite(JXTouchableSprite* sprite) override;
    // Over the mouth the measuring starts; elsewhere the thermometer goes back to the table at once.
    void didEndMovingSprite(JXTouchableSprite* sprite) override;

    // --- the eyes follow the finger (began and moved) ---
    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // --- the steps ---
    void readyToPutInThermomter();
    void returnToOriginalStatus();
    // Thermometer into the mouth, the number bar and its label, the count every 0.1 s. Runs once.
    void beginMeasuredTemperature();
    // One step of the count: a tenth up, the label redrawn; at the fever the count stops and the
    // next button shows.
    void changeTemperature(float dt);
    // Click sound, then the drip needle through a 0.3 s fade (once).
    void toNextScene(engine::Ref* sender);

    void moveYanzhuToFollowToucheEvent(const engine::Vec2& point, engine::Node* node);

    // --- what the scene shows (valid while the scene lives; null where a picture is missing or
    // the step has not come yet) ---
    PatientFaceRig* getFaceRig() const { return m_pFaceRig.get(); }
    engine::Sprite* getBody() const { return m_pBody; }
    engine::Sprite* getMouth() const { return m_pFaceRig ? m_pFaceRig->m_pMouth : nullptr; }
    JXTouchableSprite* getThermometer() const { return m_pThermometer; }
    engine::Sprite* getThermometerInMouth() const { return m_pThermometerInMouth; }
    engine::Sprite* getNumberBar() const { return m_pNumberBar; }
    JXImageLabelSprite* getLabel() const { return m_pLabel; }
    engine::MenuItemImage* getNextItem() const { return m_pNextItem; }
    engine::Layer* getBodyLayer() const { return m_pBodyLayer; }
    engine::Layer* getToolLayer() const { return m_pToolLayer; }
    engine::Layer* getTopLayer() const { return m_pTopLayer; }
    SHBgLayer* getBgLayer() const { return m_pBgLayer; }

    // Tenths of a degree.
    int getReading() const { return m_nReading; }
    int getFever() const { return m_nFever; }
    bool isOverMouth() const { return m_bOverMouth; }
    bool isMeasuring() const { return m_bMeasuring; }
    // The text the label last showed ("37.1d"), empty before the first step.
    std::string getShownText() const;

    // Where the thermometer lies on the table, tool layer coordinates.
    static engine::Vec2 thermometerHome();

protected:
    WK_Temperature() = default;

private:
    void buildTop();
    void buildBody();
    void buildThermometer();
    bool isThermometerOverMouth() const;

    engine::Size m_obDesignSize;
    int m_nCharacter = 0;
    int m_nReading = 0;
    int m_nFever = 0;
    bool m_bOverMouth = false;
    bool m_bMeasuring = false;
    bool m_bLeaving = false;
    std::string m_obWholePart;
    std::string m_obTenthsPart;
    engine::Size m_obBarSize;

    SHBgLayer* m_pBgLayer = nullptr;          // the scene's
    engine::Layer* m_pBodyLayer = nullptr;    // the scene's
    engine::Layer* m_pToolLayer = nullptr;    // the scene's
    engine::Layer* m_pTopLayer = nullptr;     // the scene's
    engine::Sprite* m_pTopStrip = nullptr; // owned by the tree: in the top layer
    engine::MenuItemImage* m_pNextItem = nullptr; // owned by the tree: in the top layer
    engine::Sprite* m_pBody = nullptr;        // child of the body layer, carries the rig
    engine::RefPtr<PatientFaceRig> m_pFaceRig;
    JXTouchableSprite* m_pThermometer = nullptr;   // child of the tool layer
    engine::Sprite* m_pThermometerInMouth = nullptr; // child of the mouth
    engine::Sprite* m_pNumberBar = nullptr;    // child of the tool layer
    JXImageLabelSprite* m_pLabel = nullptr;    // child of the tool layer
};
