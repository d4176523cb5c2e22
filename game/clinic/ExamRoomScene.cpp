// The examination room.
#include "game/clinic/ExamRoomScene.h"

#include "engine/actions/FadeIn.h"
#include "engine/core/Director.h"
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

constexpr const char* kClick = "main_button.wav";
constexpr const char* kBackground = "bg_kanbing_end_start.png";
constexpr float kFadeToDoor = 0.3f;

// Z-orders in the scene.
constexpr int kBackgroundZ = 0;
constexpr int kPatientLayerZ = 1;
constexpr int kTopLayerZ = 4;
// Z-order of the body in the patient layer.
constexpr int kBodyZ = 2;

constexpr int kSplinter = 2;
constexpr int kDogBite = 3;

// Complaint overlays on the body (anchor (0, 0), position as fractions of the body's size), by
// complaint and patient; a null picture means none.
struct Overlay {
    int complaint, patient;
    const char* pattern;
    float x, y;
};
constexpr Overlay kOverlays[] = {
    {kSplinter, 1, "character_%d_fdj.png", 0.696875f, 0.29375f},
    {kSplinter, 2, "character_%d_fdj.png", 0.69375f, 0.2927f},
    {kSplinter, 3, "character_%d_fdj.png", 0.6953f, 0.2927f},
    {kSplinter, 4, "character_%d_fdj.png", 0.690625f, 0.2927f},
    {kDogBite, 1, nullptr, 0, 0},
    {kDogBite, 2, "character_%d_gb_1.png", 0.1125f, 0.32396f},
    {kDogBite, 3, "character_%d_gb_1.png", 0.1125f, 0.32396f},
    {kDogBite, 4, "character_%d_gb_1.png", 0.1125f, 0.32396f},
};

// Symptom tip, child of the body, anchor (0, 0), fading in. On the mirrored splinter body it is
// mirrored back and placed from the other side, so on screen it is always at the patient's upper left.
constexpr float kTipFadeIn = 1.0f;
constexpr float kTipY = 0.722917f;
constexpr float kTipX = 0.0203125f;
constexpr float kTipXMirrored = 0.9796875f;

std::string numbered(const char* pattern, int a, int b = 0)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

} // namespace

engine::Scene* ExamRoomScene::scene() { return buildScene<ExamRoomScene>(nullptr); }

ExamRoomScene* ExamRoomScene::create() { return initOrDelete(new ExamRoomScene()); }

bool ExamRoomScene::init()
{
    if (!kit::GameScene::init()) return false;
    m_obDesignSize = kit::SceneLayout::kDesignFrame;
    const float w = m_obDesignSize.width, h = m_obDesignSize.height;
    GameState* shared = GameState::getGameInstance();
    m_nCharacter = shared->m_nCharacter;
    m_nSymptom = shared->m_nSymptom;
    setTouchEnabled(true);

    // The background goes to the scene right after this layer, as its sibling.
    m_pBgLayer = kit::BackgroundLayer::layerWithFile(kBackground);
    keepContentLayer(m_pBgLayer, kBackgroundZ);
    m_pPatientLayer = createContentLayer(kPatientLayerZ);
    m_pTopLayer = createContentLayer(kTopLayerZ);
    if (!m_pPatientLayer || !m_pTopLayer) return false;
    kit::SceneLayout::scaleLayerToMiddleBottom(m_pPatientLayer, m_obDesignSize);
    kit::SceneLayout::scaleLayerToLeftTop(m_pTopLayer, m_obDesignSize);

    if ((m_pTopStrip = engine::Sprite::create("ui_advert.png"))) {
        m_pTopLayer->addChild(m_pTopStrip);
        m_pTopStrip->setAnchorPoint(engine::Vec2(0, 1));
        m_pTopStrip->setPosition(0, h);
        kit::SceneLayout::spanWindowWidth(m_pTopStrip);
    }
    kit::SceneLayout::fitUnderTop(m_pPatientLayer, kit::SceneLayout::kPatientHairTop, kit::SceneLayout::sizeOf(m_pTopStrip).height);
    if ((m_pNextItem = engine::ImageMenuItem::create("next1.png", "next2.png", this,
                                                     menu_selector(ExamRoomScene::topMenuCallBack)))) {
        m_pNextItem->setTag(kNextTag);
        engine::Menu* menu = engine::Menu::createWithItem(m_pNextItem);
        m_pTopLayer->addChild(menu);
        menu->setPosition(0, 0);
        const engine::Size next = m_pNextItem->getContentSize();
        m_pNextItem->setPosition(w - next.width * 0.5f,
                                 h - kit::SceneLayout::sizeOf(m_pTopStrip).height - next.height * 0.5f);
        kit::SceneLayout::moveToWindowRight(m_pNextItem);
    }

    m_pBody = engine::Sprite::create(numbered("character_%d_shenti_%d.png", m_nCharacter, m_nSymptom));
    if (m_pBody) {
        m_pPatientLayer->addChild(m_pBody, kBodyZ);
        m_pBody->setAnchorPoint(engine::Vec2(0.5f, 0));
        m_pBody->setPosition(w * 0.5f, 0);
    }
    m_pFaceRig = PatientFaceRig::create(PatientFaceRig::examRoomStyle(), m_nCharacter, m_nSymptom, m_pBody);
    m_pFaceRig->initCharacterExpression();
    addComplaintOverlay();
    if (m_pBody && m_nSymptom == kSplinter) m_pBody->setScaleX(-1);
    addSymptomTip();
    return true;
}

void ExamRoomScene::addComplaintOverlay()
{
    if (!m_pBody) return;
    for (const Overlay& overlay : kOverlays) {
        if (overlay.complaint != m_nSymptom || overlay.patient != m_nCharacter || !overlay.pattern) continue;
        if ((m_pOverlay = engine::Sprite::create(numbered(overlay.pattern, m_nCharacter)))) {
            m_pBody->addChild(m_pOverlay, 0);
            m_pOverlay->setAnchorPoint(engine::Vec2(0, 0));
            const engine::Size body = m_pBody->getContentSize();
            m_pOverlay->setPosition(overlay.x * body.width, overlay.y * body.height);
        }
        return;
    }
}

void ExamRoomScene::addSymptomTip()
{
    if (!m_pBody || !(m_pTip = engine::Sprite::create(numbered("tip_zhengzhuang_%d.png", m_nSymptom)))) return;
    m_pBody->addChild(m_pTip, 0);
    m_pTip->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size body = m_pBody->getContentSize();
    if (m_nSymptom == kSplinter) {
        m_pTip->setScaleX(-1);
        m_pTip->setPosition(kTipXMirrored * body.width, kTipY * body.height);
    } else {
        m_pTip->setPosition(kTipX * body.width, kTipY * body.height);
    }
    m_pTip->setOpacity(0);
    m_pTip->runAction(engine::FadeIn::create(kTipFadeIn));
}

void ExamRoomScene::topMenuCallBack(engine::Ref* sender)
{
    engine::AudioEngine::getInstance()->playEffect(kClick);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kNextTag) return;
    engine::Director::getInstance()->replaceScene(
        engine::FadeTransition::create(kFadeToDoor, SurgeryDoorScene::scene()));
}

void ExamRoomScene::moveYanzhuToFollowToucheEvent(const engine::Vec2& point, engine::Node* node)
{
    if (m_pFaceRig) m_pFaceRig->moveYanzhuToFollowToucheEvent(point, node);
}

void ExamRoomScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveYanzhuToFollowToucheEvent(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
}

void ExamRoomScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveYanzhuToFollowToucheEvent(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
}

void ExamRoomScene::onTouchesEnded(const engine::TouchSet&, engine::Event*) {}

void ExamRoomScene::didStartMovingSprite(kit::DraggableSprite* sprite)
{
    moveYanzhuToFollowToucheEvent(sprite->getPosition(), sprite->getParent());
}

void ExamRoomScene::didMoveSprite(kit::DraggableSprite* sprite)
{
    moveYanzhuToFollowToucheEvent(sprite->getPosition(), sprite->getParent());
}

void ExamRoomScene::didEndMovingSprite(kit::DraggableSprite*) {}

} // namespace clinic
