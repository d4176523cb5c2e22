// The examination room.
#include "game/clinic/ExamRoomScene.h"

#include "engine/actions/FadeIn.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/SurgeryDoorScene.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/SceneLayout.h"

#include <cstdio>

namespace clinic {

namespace {

// Builds the room where the chosen patient stands with the picture of the complaint. init copies
// patient and complaint from GameState, then builds layers, top strip, next button, body, face
// rig, overlay and tip in that order, because later pieces are measured against or attached to
// earlier ones. Touches and dragged sprites end in moveEyesToFollowTouch, which passes the point
// to the face rig. The next button goes through topMenuCallBack, which replaces this scene with
// the surgery door.
constexpr const char* kClick = "main_button.wav";
constexpr const char* kBackground = "bg_kanbing_end_start.png";
constexpr float kFadeToDoor = 0.3f;

// Z-orders in the scene.
constexpr int kBackgroundZ = 0;
constexpr int kPatientLayerZ = 1;
constexpr int kTopLayerZ = 4;
// Z-order of the body in the patient layer.
constexpr int kBodyZ = 2;


// Complaint overlays on the body (anchor (0, 0), position as fractions of the body's size), by
// complaint and patient; a null picture means none.
struct Overlay {
    Complaint complaint;
    int patient;
    // A printf pattern whose one %d takes the patient number, so patient 2 with the splinter loads
    // character_2_fdj.png.
    const char* pattern;
    float x, y;
};
// A complaint and patient pair without a row gets no overlay, just like a row with a null picture.
// Keep one row per pair, since the lookup stops at the first usable match.
constexpr Overlay kOverlays[] = {
    {Complaint::Splinter, 1, "character_%d_fdj.png", 0.696875f, 0.29375f},
    {Complaint::Splinter, 2, "character_%d_fdj.png", 0.69375f, 0.2927f},
    {Complaint::Splinter, 3, "character_%d_fdj.png", 0.6953f, 0.2927f},
    {Complaint::Splinter, 4, "character_%d_fdj.png", 0.690625f, 0.2927f},
    {Complaint::DogBite, 1, nullptr, 0, 0},
    {Complaint::DogBite, 2, "character_%d_gb_1.png", 0.1125f, 0.32396f},
    {Complaint::DogBite, 3, "character_%d_gb_1.png", 0.1125f, 0.32396f},
    {Complaint::DogBite, 4, "character_%d_gb_1.png", 0.1125f, 0.32396f},
};

// Symptom tip, child of the body, anchor (0, 0), fading in. On the mirrored splinter body it is
// mirrored back and placed from the other side, so on screen it is always at the patient's upper left.
constexpr float kTipFadeIn = 1.0f;
constexpr float kTipY = 0.722917f;
constexpr float kTipX = 0.0203125f;
// This is 1 − kTipX: a body flipped about its centre line shows a child at fraction f at 1 − f, so
// 0.9796875 appears at 0.0203125 from the left on screen.
constexpr float kTipXMirrored = 0.9796875f;

// Patterns with a single %d simply ignore b. A name longer than 63 characters would be cut off, so
// keep patterns short.
std::string numbered(const char* pattern, int a, int b = 0)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

} // namespace

// Other scenes open this one through kScene.make(), the way topMenuCallBack opens the surgery
// door.
const kit::SceneKind ExamRoomScene::kScene = kit::registerScene("exam_room", &ExamRoomScene::scene);

// No background name is passed, as init makes its own background layer.
engine::Scene* ExamRoomScene::scene() { return buildScene<ExamRoomScene>(nullptr); }

bool ExamRoomScene::init()
{
    if (!kit::GameScene::init()) return false;
    m_designSize = kit::SceneLayout::kDesignFrame;
    const float w = m_designSize.width, h = m_designSize.height;
    GameState* shared = GameState::getGameInstance();
    // Both values are copied, so a later change in GameState does not alter a room that is already
    // built.
    m_character = shared->m_character;
    m_complaint = shared->m_complaint;
    setTouchEnabled(true);

    // The background goes to the scene right after this layer, as its sibling.
    m_bgLayer = engine::make<kit::BackgroundLayer>(kBackground);
    keepContentLayer(m_bgLayer, kBackgroundZ);
    m_patientLayer = createContentLayer(kPatientLayerZ);
    m_topLayer = createContentLayer(kTopLayerZ);
    // The code below adds children to both layers without checking them again, so init has to stop
    // here if either is missing.
    if (!m_patientLayer || !m_topLayer) return false;
    kit::SceneLayout::scaleLayerToMiddleBottom(m_patientLayer, m_designSize);
    kit::SceneLayout::scaleLayerToLeftTop(m_topLayer, m_designSize);

    if ((m_topStrip = engine::make<engine::Sprite>("ui_advert.png"))) {
        m_topLayer->addChild(m_topStrip);
        m_topStrip->setAnchorPoint(engine::Vec2(0, 1));
        m_topStrip->setPosition(0, h);
        kit::SceneLayout::spanWindowWidth(m_topStrip);
    }
    // Must come after the strip is created, because the strip's height is passed in to fit the
    // patient under it.
    kit::SceneLayout::fitUnderTop(m_patientLayer, kit::SceneLayout::kPatientHairTop, kit::SceneLayout::sizeOf(m_topStrip).height);
    if ((m_nextItem = engine::make<engine::ImageMenuItem>("next1.png", "next2.png",
                                                    [this](engine::MenuItem* item) { topMenuCallBack(item); }))) {
        m_nextItem->setTag(kNextTag);
        m_nextItem->setName("next");
        engine::Menu* menu = engine::make<engine::Menu>(m_nextItem);
        m_topLayer->addChild(menu);
        menu->setPosition(0, 0);
        // The item is placed half its own size in from the right edge and below the strip: 100
        // wide and 60 high under a strip of 80, it sits at (w − 50, h − 110) before
        // moveToWindowRight shifts it.
        const engine::Size next = m_nextItem->getContentSize();
        m_nextItem->setPosition(w - next.width * 0.5f,
                                 h - kit::SceneLayout::sizeOf(m_topStrip).height - next.height * 0.5f);
        kit::SceneLayout::moveToWindowRight(m_nextItem);
    }

    // Patient first, complaint second: patient 2 with complaint number 3 loads
    // character_2_shenti_3.png.
    m_body = engine::make<engine::Sprite>(numbered("character_%d_shenti_%d.png", m_character, complaintNumber(m_complaint)));
    if (m_body) {
        m_patientLayer->addChild(m_body, kBodyZ);
        // With the anchor at the bottom centre, the body stands on the frame's lower edge, and the
        // splinter flip below turns it in place instead of throwing it to one side.
        m_body->setAnchorPoint(engine::Vec2(0.5f, 0));
        m_body->setPosition(w * 0.5f, 0);
    }
    m_faceRig = engine::make<PatientFaceRig>(PatientFaceRig::examRoomStyle(), m_character, m_complaint, m_body);
    m_faceRig->initCharacterExpression();
    addComplaintOverlay();
    // The flip carries the children along, so patient 1's overlay at 0.696875 of the width shows
    // at 0.303125 from the left. addSymptomTip makes up for it on the tip; the overlay is meant to
    // turn with the body.
    if (m_body && m_complaint == Complaint::Splinter) m_body->setScaleX(-1);
    addSymptomTip();
    // Nothing is to be done here but look: a child who waits is shown the next button.
    createGestureHint();
    hintTap(m_nextItem);
    return true;
}

void ExamRoomScene::addComplaintOverlay()
{
    if (!m_body) return;
    for (const Overlay& overlay : kOverlays) {
        // Rows with a null picture are skipped here, so the loop runs on to the end and m_overlay
        // stays null.
        if (overlay.complaint != m_complaint || overlay.patient != m_character || !overlay.pattern) continue;
        if ((m_overlay = engine::make<engine::Sprite>(numbered(overlay.pattern, m_character)))) {
            m_body->addChild(m_overlay, 0);
            m_overlay->setAnchorPoint(engine::Vec2(0, 0));
            const engine::Size body = m_body->getContentSize();
            m_overlay->setPosition(overlay.x * body.width, overlay.y * body.height);
        }
        // Leaves after the matching row even if its picture could not be loaded.
        return;
    }
}

void ExamRoomScene::addSymptomTip()
{
    // Without a body nothing is created, and m_tip stays null as it does when the picture is
    // missing.
    if (!m_body || !(m_tip = engine::make<engine::Sprite>(numbered("tip_zhengzhuang_%d.png", complaintNumber(m_complaint))))) return;
    m_body->addChild(m_tip, 0);
    m_tip->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size body = m_body->getContentSize();
    if (m_complaint == Complaint::Splinter) {
        // The second flip cancels the body's, so the picture reads the right way round. With its
        // anchor at the left edge, the tip then extends rightwards on screen from its position.
        m_tip->setScaleX(-1);
        m_tip->setPosition(kTipXMirrored * body.width, kTipY * body.height);
    } else {
        m_tip->setPosition(kTipX * body.width, kTipY * body.height);
    }
    // Starts invisible so that the picture does not flash at full strength before the fade begins.
    m_tip->setOpacity(0);
    m_tip->runAction(engine::make<engine::FadeIn>(kTipFadeIn));
}

// The click sounds for every sender, but only an item tagged kNextTag changes the scene.
void ExamRoomScene::topMenuCallBack(engine::Ref* sender)
{
    engine::AudioEngine::instance()->playEffect(kClick);
    // The cast gives null for a sender that is not a node, and the next line then returns.
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kNextTag) return;
    // The door scene is created at the moment of the tap, not when this room is built.
    engine::SceneRunner::instance()->replaceScene(
        engine::make<engine::FadeTransition>(kFadeToDoor, SurgeryDoorScene::kScene.make()));
}

// node names the coordinate space of point, so the two must always be passed as a pair. Nothing
// happens until init has made the rig.
void ExamRoomScene::moveEyesToFollowTouch(const engine::Vec2& point, engine::Node* node)
{
    if (m_faceRig) m_faceRig->moveEyesToFollowTouch(point, node);
}

void ExamRoomScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    // The location is converted into this layer's space, hence this as the second argument.
    moveEyesToFollowTouch(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
}

void ExamRoomScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveEyesToFollowTouch(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
}

void ExamRoomScene::onTouchesEnded(const engine::TouchSet&, engine::Event*) {}

void ExamRoomScene::didStartMovingSprite(kit::DraggableSprite* sprite)
{
    // A sprite's position is relative to its parent, so the parent goes along as the space;
    // passing this layer would aim the eyes wrongly whenever the parent is placed or scaled
    // differently.
    moveEyesToFollowTouch(sprite->getPosition(), sprite->getParent());
}

void ExamRoomScene::didMoveSprite(kit::DraggableSprite* sprite)
{
    moveEyesToFollowTouch(sprite->getPosition(), sprite->getParent());
}

void ExamRoomScene::didEndMovingSprite(kit::DraggableSprite*) {}

} // namespace clinic
