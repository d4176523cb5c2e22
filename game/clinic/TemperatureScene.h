// The temperature scene, first treatment of a cold: the patient faces the player with the live
// face rig, the player drags the thermometer into the mouth, a number bar counts the reading up a
// tenth of a degree every 0.1 s from a random start (36.0–37.0) to a random fever (38.0–40.0), and
// the next button, shown when the count stops, leads to the drip needle on the hand.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/clinic/PatientFaceRig.h"
#include "game/clinic/TreatmentScene.h"
#include "game/scenekit/DraggableSprite.h"
#include "game/scenekit/SceneRegistry.h"

#include <string>

namespace engine {
class Layer;
class ImageMenuItem;
class Ref;
class Scene;
class Sprite;
} // namespace engine

namespace clinic::kit { class ImageLabelSprite; }
namespace clinic::kit { class BackgroundLayer; }

namespace clinic {

// On the treatment skeleton (TreatmentScene): its top strip, next button and leaving; no desk.
class TemperatureScene : public TreatmentScene, public kit::DraggableSpriteDelegate {
public:
    TemperatureScene() = default;

    static constexpr int kThermometerTag = 4000;
    // Opacity of the thermometer in the mouth while the dragged one is over the mouth.
    static constexpr uint8_t kPreviewOpacity = 80;
    // The thermometer's measuring tip in its picture (fractions of its size: the top end's rounded
    // point). It, not where the child holds the thermometer, must be over the mouth.
    static constexpr float kTipX = 0.17f, kTipY = 0.93f;
    // Seconds between two steps of the count.
    static constexpr float kCountInterval = 0.1f;

    // A new scene: background "bg_kanbing_end_start.png", this layer, the body layer, the tool
    // layer and the top layer, all z-order 0.
    static engine::Scene* scene();
    // This scene's id ("temperature") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when the scene base cannot be initialised. Seeds the C library's generator with the current time and draws the start reading, then the fever.
    bool init() override;

    // --- the thermometer ---
    void didStartMovingSprite(kit::DraggableSprite* sprite) override;
    // The thermometer's top-left corner over the mouth grown by a fifth on every side shows the
    // preview; anywhere else hides it.
    void didMoveSprite(kit::DraggableSprite* sprite) override;
    // Over the mouth the measuring starts; elsewhere the thermometer goes back to the table at once.
    void didEndMovingSprite(kit::DraggableSprite* sprite) override;

    // --- the eyes follow the finger (began and moved) ---
    void onTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // --- the steps ---
    void readyToPutInThermometer();
    void returnToOriginalStatus();
    // Thermometer into the mouth, the number bar and its label, the count every 0.1 s. Runs once.
    void beginMeasuredTemperature();
    // One step of the count: a tenth up, the label redrawn; at the fever the count stops and the
    // next button shows.
    void changeTemperature(float dt);
    // The next button: the skeleton's nextScene (click, then the drip needle through a 0.3 s fade, once).
    void toNextScene(engine::Ref* sender) { nextScene(sender); }

    void moveEyesToFollowTouch(const engine::Vec2& point, engine::Node* node);

    // --- what the scene shows (valid while the scene lives; null where a picture is missing or
    // the step has not come yet) ---
    PatientFaceRig* getFaceRig() const { return m_faceRig.get(); }
    engine::Sprite* getBody() const { return m_body; }
    engine::Sprite* getMouth() const { return m_faceRig ? m_faceRig->m_mouth : nullptr; }
    kit::DraggableSprite* getThermometer() const { return m_thermometer; }
    engine::Sprite* getThermometerInMouth() const { return m_thermometerInMouth; }
    engine::Sprite* getNumberBar() const { return m_numberBar; }
    kit::ImageLabelSprite* getLabel() const { return m_label; }
    // The skeleton's top layer: strip and next button.
    engine::Layer* getTopLayer() const { return getStripLayer(); }
    kit::BackgroundLayer* getBgLayer() const { return m_bgLayer; }

    // Tenths of a degree.
    int getReading() const { return m_reading; }
    int getFever() const { return m_fever; }
    bool isOverMouth() const { return m_overMouth; }
    bool isMeasuring() const { return m_measuring; }
    // The text the label last showed ("37.1d"), empty before the first step.
    std::string getShownText() const;

    // Where the thermometer lies on the table, tool layer coordinates.
    static engine::Vec2 thermometerHome();

private:
    void buildBody();
    void buildThermometer();
    bool isThermometerOverMouth() const;

    const kit::SceneKind& sceneKind() const override { return kScene; }

    int m_reading = 0;
    int m_fever = 0;
    bool m_overMouth = false;
    bool m_measuring = false;
    std::string m_wholePart;
    std::string m_tenthsPart;
    engine::Size m_barSize;

    kit::BackgroundLayer* m_bgLayer = nullptr;          // the scene's
    engine::Sprite* m_body = nullptr;        // child of the body layer, carries the rig
    engine::RefPtr<PatientFaceRig> m_faceRig;
    kit::DraggableSprite* m_thermometer = nullptr;   // child of the tool layer
    engine::Sprite* m_thermometerInMouth = nullptr; // child of the mouth
    engine::Sprite* m_numberBar = nullptr;    // child of the tool layer
    kit::ImageLabelSprite* m_label = nullptr;    // child of the tool layer
};

} // namespace clinic
