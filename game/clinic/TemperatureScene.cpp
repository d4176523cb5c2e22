// The temperature scene.
#include "game/clinic/TemperatureScene.h"

#include "engine/base/Log.h"
#include "engine/platform/TimeSource.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/scenekit/ImageLabelSprite.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/SceneLayout.h"

#include <cstdio>
#include <cstdlib>

namespace clinic {

using engine::Vec2;

namespace {

constexpr const char* kBackground = "bg_kanbing_end_start.png";

// Reading and fever, tenths of a degree: base + r mod span.
constexpr int kStartBase = 360, kStartSpan = 11;
// The start is 360 plus 0 to 10 and the fever 380 plus 0 to 20, so the lowest fever still lies
// above the highest start. The count therefore takes at least 10 steps (370 to 380) and at most 40
// (360 to 400).
constexpr int kFeverBase = 380, kFeverSpan = 21;

// Layout in the 320 × 480 frame.
constexpr float kBodyY = 0.1f;                 // body centre 240 − this × body height
constexpr int kBodyZ = 1;
// (160, 96) is where the picture's top-left corner goes, because buildThermometer anchors the
// sprite at that corner.
constexpr Vec2 kThermometerHome{0.5f * 320, 0.2f * 480};
constexpr float kToolScale = 0.75f;
constexpr int kBarZ = 2, kLabelZ = 3;
constexpr Vec2 kLabelInBar{0.5f, 0.3f};        // fractions of the bar's size
// The mouth's hit area for the thermometer's tip: the mouth grown by a fifth on every side.
constexpr float kMouthMargin = 0.2f;


// Where the thermometer in the mouth hangs (its top-left corner), fractions of the mouth's size.
constexpr Vec2 kInMouth[4] = {{0.64f, 0.9f}, {0.55f, 1.2f}, {0.62f, 1.1f}, {0.66f, 1.5f}};

// The label's pictures: digits, the point and the degree sign.
constexpr const char* kDigitPattern = "bx_djz_%d.png";
constexpr const char* kPointPicture = "zd.png";
constexpr const char* kDegreePicture = "zdu.png";

// The pattern must hold one %d. A result longer than 63 characters is cut to fit the buffer.
std::string numbered(const char* pattern, int n)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

} // namespace

const kit::SceneKind TemperatureScene::kScene = kit::registerScene("temperature", &TemperatureScene::scene);

// Hands back a scene even when the layer fails: it then shows the background alone, or nothing if
// that failed too. The layer's init has to run before addContentLayersToScene, because init
// creates the body and tool layers that the scene receives here.
engine::Scene* TemperatureScene::scene()
{
    engine::TextureCache::instance()->removeUnusedTextures();
    engine::Scene* scene = engine::make<engine::Scene>();
    kit::BackgroundLayer* background = engine::make<kit::BackgroundLayer>(kBackground);
    if (background) scene->addChild(background, 0);
    TemperatureScene* layer = engine::make<TemperatureScene>();
    if (!layer) {
        engine::log("temperature: the scene layer could not be built");
        return scene;
    }
    layer->m_bgLayer = background;
    scene->addChild(layer, 0);
    layer->addContentLayersToScene(scene);
    return scene;
}

Vec2 TemperatureScene::thermometerHome() { return kThermometerHome; }

// The skeleton comes first, since the strip, the plain layers and the next button come from it.
// The body must precede the thermometer: buildThermometer asks for the mouth, which exists only
// once buildBody has made the face rig. The drag hint needs both ends, so it comes last.
bool TemperatureScene::init()
{
    // Body layer, tool layer, then the skeleton's top layer, in the order the scene receives them.
    if (!initTreatmentScene({.desk = false, .plainLayers = 2})) return false;
    m_bodyLayer = getPlainLayer(0);
    m_toolLayer = getPlainLayer(1);
    m_overMouth = m_measuring = false;

    std::srand(unsigned(engine::currentTimeSeconds()));
    m_reading = kStartBase + std::rand() % kStartSpan;
    m_fever = kFeverBase + std::rand() % kFeverSpan;

    // The body layer is fitted below the strip, so the strip's height must be known by now.
    kit::SceneLayout::fitUnderTop(m_bodyLayer, kit::SceneLayout::kPatientHairTop, kit::SceneLayout::sizeOf(m_strip).height);
    buildBody();
    buildThermometer();
    setTouchEnabled(true);
    // The thermometer is held at its top end, which goes into the mouth.
    hintDrag(m_thermometer, getMouth(), {0.3f, 0.85f});
    return true;
}

// The picture follows the patient's number: character 2 loads "character_2_shenti_1.png". With a
// body 300 high in the 480 frame, its centre lies at 240 − 0.1 × 300 = 210.
void TemperatureScene::buildBody()
{
    m_body = engine::make<engine::Sprite>(numbered("character_%d_shenti_1.png", m_character));
    if (m_body) {
        m_bodyLayer->addChild(m_body, kBodyZ);
        const engine::Size body = m_body->getContentSize();
        m_body->setPosition(0.5f * m_designSize.width, 0.5f * m_designSize.height - kBodyY * body.height);
    }
    m_faceRig = engine::make<PatientFaceRig>(PatientFaceRig::temperatureStyle(), m_character, Complaint::Cold, m_body);
    m_faceRig->initCharacterExpression();
}

// Builds two pictures of the thermometer: the one the player drags, and a second one fixed in the
// mouth that starts transparent. Dragging only changes the second one's opacity: 0 away from the
// mouth, 80 as a preview, 255 once measuring begins.
void TemperatureScene::buildThermometer()
{
    if ((m_thermometer = engine::make<clinic::kit::DraggableSprite>("tool_wenduji.png"))) {
        m_thermometer->setDelegate(this);
        m_thermometer->setTouchEnabled(true);
        m_thermometer->setAnchorPoint(Vec2(0, 1));
        m_thermometer->setScale(kToolScale);
        m_thermometer->setTag(kThermometerTag);
        m_thermometer->setName("thermometer");
        m_thermometer->setPosition(kThermometerHome);
        m_toolLayer->addChild(m_thermometer);
    }
    engine::Sprite* mouth = getMouth();
    // No thermometer, or no mouth to put it in: no temperature can be taken, the step ends at once.
    if ((!m_thermometer || !mouth) && m_nextItem) m_nextItem->setVisible(true);
    // A missing in-mouth picture does not stop the step: the places that use it check for null,
    // and the count runs without it.
    if (!mouth || !(m_thermometerInMouth = engine::make<engine::Sprite>("tool_wenduji_1.png"))) return;
    m_thermometerInMouth->setAnchorPoint(Vec2(0, 1));
    m_thermometerInMouth->setScale(kToolScale);
    m_thermometerInMouth->setOpacity(0);
    const engine::Size m = mouth->getContentSize();
    // A character outside 1 to 4 takes the first entry. Character 3 takes the third, so in a mouth
    // 50 × 20 the corner hangs at (31, 22), just above the mouth's top edge.
    const Vec2 at = kInMouth[(m_character >= 1 && m_character <= 4 ? m_character : 1) - 1];
    m_thermometerInMouth->setPosition(at.x * m.width, at.y * m.height);
    mouth->addChild(m_thermometerInMouth);
}

// ---- the eyes ----

void TemperatureScene::moveEyesToFollowTouch(const Vec2& point, engine::Node* node)
{
    if (m_faceRig) m_faceRig->moveEyesToFollowTouch(point, node);
}

void TemperatureScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    // An empty set holds no touch to take a location from.
    if (touches.empty()) return;
    moveEyesToFollowTouch(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
}

void TemperatureScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveEyesToFollowTouch(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
}

void TemperatureScene::onTouchesEnded(const engine::TouchSet&, engine::Event*) {}

// ---- the thermometer ----

bool TemperatureScene::isThermometerOverMouth() const
{
    engine::Sprite* mouth = getMouth();
    if (!mouth || !m_thermometer || !m_thermometer->getParent()) return false;
    const engine::Size size = m_thermometer->getContentSize();
    const Vec2 tip = m_thermometer->convertToWorldSpace({kTipX * size.width, kTipY * size.height});
    const Vec2 p = mouth->convertToNodeSpace(tip);
    const engine::Size m = mouth->getContentSize();
    const engine::Rect grown{-kMouthMargin * m.width, -kMouthMargin * m.height, (1 + 2 * kMouthMargin) * m.width,
                             (1 + 2 * kMouthMargin) * m.height};
    return grown.containsPoint(p);
}

void TemperatureScene::didStartMovingSprite(kit::DraggableSprite* sprite)
{
    // The position is in the parent's coordinates, so the parent is passed along as the space to
    // read it in.
    moveEyesToFollowTouch(sprite->getPosition(), sprite->getParent());
}

// Stores the result of each hit test in m_overMouth; didEndMovingSprite acts on that stored value
// and does not test again, so what the preview showed last decides the drop.
void TemperatureScene::didMoveSprite(kit::DraggableSprite* sprite)
{
    moveEyesToFollowTouch(sprite->getPosition(), sprite->getParent());
    if (sprite != m_thermometer) return;
    if (isThermometerOverMouth()) {
        m_overMouth = true;
        readyToPutInThermometer();
    } else {
        m_overMouth = false;
        returnToOriginalStatus();
    }
}

void TemperatureScene::didEndMovingSprite(kit::DraggableSprite* sprite)
{
    if (sprite != m_thermometer) return;
    if (m_overMouth) {
        beginMeasuredTemperature();
    } else {
        m_thermometer->setVisible(true);
        m_thermometer->setPosition(kThermometerHome);
    }
}

void TemperatureScene::readyToPutInThermometer()
{
    if (m_thermometerInMouth) m_thermometerInMouth->setOpacity(kPreviewOpacity);
}

void TemperatureScene::returnToOriginalStatus()
{
    if (m_thermometerInMouth) m_thermometerInMouth->setOpacity(0);
}

void TemperatureScene::beginMeasuredTemperature()
{
    // The flag is cleared only in init, so a second drop cannot add another bar and label or
    // restart the count.
    if (m_measuring) return;
    m_measuring = true;
    hintClear();
    if (m_thermometerInMouth) m_thermometerInMouth->setOpacity(255);
    if (m_thermometer) m_thermometer->setVisible(false);

    if ((m_numberBar = engine::make<engine::Sprite>("tool_nubmerbar.png"))) {
        m_barSize = m_numberBar->getContentSize();
        // Half the bar's own size puts its lower left corner at the tool layer's origin, which
        // lets the label below use plain fractions of the bar's size as its position.
        m_numberBar->setPosition(0.5f * m_barSize.width, 0.5f * m_barSize.height);
        m_toolLayer->addChild(m_numberBar, kBarZ);
    }
    if ((m_label = engine::make<clinic::kit::ImageLabelSprite>())) {
        for (int digit = 0; digit <= 9; ++digit)
            m_label->mapTextWithImageName(std::to_string(digit).c_str(), numbered(kDigitPattern, digit).c_str());
        m_label->mapTextWithImageName(".", kPointPicture);
        // The letter d stands for the degree sign in the label's text; getShownText appends it.
        m_label->mapTextWithImageName("d", kDegreePicture);
        m_label->setPosition(kLabelInBar.x * m_barSize.width, kLabelInBar.y * m_barSize.height);
        m_toolLayer->addChild(m_label, kLabelZ);
    }
    // The key "count" is what changeTemperature uses to stop the timer. The label has no text
    // until the first step.
    schedule("count", [this](float dt) { changeTemperature(dt); }, kCountInterval);
}

// Raises the reading before showing it, so the start value itself is never displayed: from 360 the
// first text is "36.1d" (361 / 10 = 36, 361 % 10 = 1). The count works in whole tenths, so no
// rounding error builds up and the last text is exactly the fever.
void TemperatureScene::changeTemperature(float)
{
    ++m_reading;
    m_wholePart = std::to_string(m_reading / 10);
    m_tenthsPart = std::to_string(m_reading % 10);
    if (m_label)
        m_label->setTextWithSpace(getShownText().c_str(), 0, kit::ImageLabelSprite::kFileTypeImage,
                                   kit::ImageLabelSprite::kAlignCenter);
    if (m_reading >= m_fever) {
        unschedule("count");
        if (m_nextItem) m_nextItem->setVisible(true);
        hintTap(m_nextItem);
    }
}

std::string TemperatureScene::getShownText() const
{
    // No step has run yet; without this check the text would be ".d".
    if (m_wholePart.empty()) return "";
    return m_wholePart + "." + m_tenthsPart + "d";
}

} // namespace clinic
