// The treatment scenes' screen skeleton.
#include "game/clinic/TreatmentScene.h"

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/ChainTable.h"
#include "game/scenekit/SceneLayout.h"

#include <cstdio>

namespace clinic {

namespace {

// The size of tool_desk.png, for the empty desk that stands in when the picture cannot be loaded.
constexpr engine::Size kDeskSize {320, 77};

using Pin = void (*)(engine::Node*, const engine::Size&);

// The content layers in the order they are made (and so added to the scene).
struct ContentLayer {
    engine::Layer* TreatmentScene::*member;
    Pin pin;
    int z;
};

} // namespace

bool TreatmentScene::initTreatmentScene(const TreatmentStyle& style)
{
    if (!kit::GameScene::init()) return false;
    m_designSize = engine::Size(kFrameWidth, kFrameHeight);
    m_leaving = false;

    // Members are reached through a protected pointer-to-member only inside the class.
    const ContentLayer layers[] = {
        {&TreatmentScene::m_bodyLayer, &kit::SceneLayout::scaleLayerToMiddleBottom, kBodyLayerZ},
        {&TreatmentScene::m_patientLayer, style.patientPin, kPatientLayerZ},
        {&TreatmentScene::m_toolLayer, style.toolPin, kToolLayerZ},
        {&TreatmentScene::m_menuLayer, &kit::SceneLayout::scaleLayerToLeftTop, kMenuLayerZ},
        {&TreatmentScene::m_stripLayer, &kit::SceneLayout::scaleLayerToLeftTop, kStripLayerZ},
    };
    m_plainLayers.clear();
    for (int i = 0; i < style.plainLayers; ++i) {
        engine::Layer* layer = createContentLayer(0);
        if (!layer) return false;
        kit::SceneLayout::scaleLayerToMiddleBottom(layer, m_designSize);
        m_plainLayers.push_back(layer);
    }
    if (style.plainLayers > 0) {
        // One layer over the plain ones carries both the strip and the next button.
        m_stripLayer = m_menuLayer = createContentLayer(0);
        if (!m_stripLayer) return false;
        kit::SceneLayout::scaleLayerToMiddleTop(m_stripLayer, m_designSize);
    }
    for (const ContentLayer& content : layers) {
        if (style.plainLayers > 0) break;
        if (content.member == &TreatmentScene::m_bodyLayer && !style.bodyLayer) continue;
        engine::Layer* layer = createContentLayer(content.z);
        if (!layer) return false;
        content.pin(layer, m_designSize);
        this->*content.member = layer;
    }

    m_character = GameState::getGameInstance()->m_character;

    // Top strip: centred, its top edge on the frame's top edge.
    float stripHeight = 0;
    m_strip = engine::make<engine::Sprite>("ui_advert.png");
    if (m_strip) {
        stripHeight = m_strip->getContentSize().height;
        m_strip->setPosition(0.5f * kFrameWidth, kFrameHeight - 0.5f * stripHeight);
        m_stripLayer->addChild(m_strip);
        kit::SceneLayout::spanWindowWidth(m_strip);
    } else {
        engine::log("treatment scene: missing picture ui_advert.png");
    }

    // Next button: top right corner, just under the strip.
    m_nextItem = engine::make<engine::ImageMenuItem>("next1.png", "next2.png",
                                               [this](engine::MenuItem* item) { nextScene(item); });
    if (m_nextItem) {
        const engine::Size item = m_nextItem->getContentSize();
        m_nextItem->setPosition(kFrameWidth - 0.5f * item.width, kFrameHeight - stripHeight - 0.5f * item.height);
        m_nextItem->setTag(kNextButtonTag);
        m_nextItem->setName("next");
        m_nextItem->setVisible(style.nextButtonShown);
        engine::Menu* menu = engine::make<engine::Menu>(m_nextItem);
        menu->setPosition(0, 0);
        m_menuLayer->addChild(menu);
        kit::SceneLayout::moveToWindowRight(m_nextItem);
    } else {
        engine::log("treatment scene: missing picture next1.png");
    }

    if (!style.desk) {
        createGestureHint();
        return true;
    }
    m_desk = engine::make<engine::Sprite>("tool_desk.png");
    if (!m_desk) {
        // The tools hang off the desk: without its picture an empty desk of its size holds them.
        engine::log("treatment scene: missing picture tool_desk.png");
        m_desk = engine::make<engine::Sprite>();
        m_desk->setContentSize(kDeskSize);
    }
    m_desk->setPosition(0.5f * kFrameWidth, 0.5f * m_desk->getContentSize().height);
    m_toolLayer->addChild(m_desk, style.deskZ);
    kit::SceneLayout::spanWindowWidth(m_desk);
    createGestureHint();
    return true;
}

float TreatmentScene::getDeskHeight() const { return kit::SceneLayout::sizeOf(m_desk).height; }

std::string TreatmentScene::patientPicture(const char* pattern) const
{
    char name[96];
    std::snprintf(name, sizeof name, pattern, m_character);
    return name;
}

void TreatmentScene::nextScene(engine::Ref*)
{
    if (m_leaving) return;
    engine::AudioEngine::instance()->playEffect("main_button.wav");
    engine::Scene* next = makeSceneAfter(sceneKind().id);
    if (!next) {
        engine::log("%.*s: nothing follows in the chain", int(sceneKind().id.size()), sceneKind().id.data());
        return;
    }
    m_leaving = true;
    engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(kNextSceneFade, next));
}

} // namespace clinic
