// The patient choice.
#include "game/clinic/WK_SelectBody.h"

#include "engine/core/Director.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameSharedService.h"
#include "game/clinic/WK_GameStart.h"
#include "game/clinic/WK_MainOperateStartScene.h"
#include "game/scenekit/SHUtilities.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kClick = "main_button.wav";
constexpr float kFadeToTitle = 0.2f;
constexpr float kFadeToExam = 0.3f;
constexpr int kBottomLayerZ = 1;
constexpr int kTopLayerZ = 2;

// Title: hangs from the top edge at 0.7 scale, flush with the right edge.
constexpr float kTitleScale = 0.7f;

// Patients: the item picture (normal and pressed alike), its name plate, and its centre as
// (w·0.5 + dx·iw, dy·ih) with iw × ih the item picture's size.
struct PatientCell {
    const char* picture;
    const char* namePlate;
    float dx, dy;
};
// The order is the patient numbering: index i becomes patient i + 1 through the item's tag. The
// offsets are multiples of the item picture's own size, so a picture 100 × 120 puts the first
// patient's centre 40 left of the middle and 174 up.
constexpr PatientCell kPatients[4] = {
    {"ren1.png", "cole.png", -0.4f, 1.45f},
    {"ren2.png", "amy.png", 0.4f, 1.45f},
    {"ren3.png", "danny.png", -0.4f, 0.55f},
    {"ren4.png", "george.png", 0.4f, 0.55f},
};
// Name plate centre in the item: (item width·0.5, plate height·0.4).
constexpr float kNamePlateYFraction = 0.4f;
constexpr const char* kSelectionFrame = "xuankuang.png";

} // namespace

engine::Scene* WK_SelectBody::scene() { return buildScene<WK_SelectBody>("xuan_bg.png"); }

WK_SelectBody* WK_SelectBody::create() { return initOrDelete(new WK_SelectBody()); }

bool WK_SelectBody::init()
{
    // The base class must be initialised before the design size is set and the content layers are
    // created.
    if (!SHIAPScene::init()) return false;
    m_obDesignSize = SHUtilities::kDesignFrame;
    const float w = m_obDesignSize.width, h = m_obDesignSize.height;

    m_pBottomLayer = createContentLayer(kBottomLayerZ);
    m_pTopLayer = createContentLayer(kTopLayerZ);
    if (!m_pTopLayer || !m_pBottomLayer) return false;
    SHUtilities::scaleLayerToLeftTop(m_pTopLayer, m_obDesignSize);
    SHUtilities::scaleLayerToMiddleBottom(m_pBottomLayer, m_obDesignSize);

    if (engine::Sprite* title = engine::Sprite::create("title.png")) {
        m_pTopLayer->addChild(title);
        title->setAnchorPoint(engine::Vec2(0.5f, 1));
        title->setScale(kTitleScale);
        // The content size ignores the scale, so the scale is multiplied in by hand. A title 200
        // wide covers 140 at 0.7, which puts its centre 70 left of the right edge. The y is the
        // full height because the anchor is at the top.
        title->setPosition(w - kTitleScale * 0.5f * title->getContentSize().width, h);
    }

    auto* home = engine::ImageMenuItem::create("home1.png", "home2.png", this,
                                               menu_selector(WK_SelectBody::homeCallback));
    if (home) {
        engine::Menu* homeMenu = engine::Menu::createWithItem(home);
        m_pTopLayer->addChild(homeMenu);
        const engine::Size size = home->getContentSize();
        homeMenu->setPosition(size.width * 0.5f, h - size.height * 0.5f);
        // The menu already stands at the button's centre, so the item goes to the menu's own
        // origin. Giving it the same offset again would count it twice.
        home->setPosition(0, 0);
    }

    engine::Menu* patients = engine::Menu::create();
    m_pBottomLayer->addChild(patients);
    patients->setPosition(0, 0);
    for (int i = 0; i < 4; ++i) {
        const PatientCell& cell = kPatients[i];
        auto* item = engine::ImageMenuItem::create(cell.picture, cell.picture, this,
                                                   menu_selector(WK_SelectBody::menuCallback));
        // A missing picture skips just this patient. The others keep their number and place, since
        // both come from i and not from a running count.
        if (!item) continue;
        m_pPatientItems[i] = item;
        // Tags run from kFirstPatientTag + 1 to kFirstPatientTag + 4. menuCallback subtracts
        // kFirstPatientTag to get the patient number back, so the two must change together.
        item->setTag(kFirstPatientTag + i + 1);
        const engine::Size size = item->getContentSize();
        item->setPosition(w * 0.5f + cell.dx * size.width, cell.dy * size.height);
        patients->addChild(item, i);
        if (engine::Sprite* plate = engine::Sprite::create(cell.namePlate)) {
            item->addChild(plate, 1);
            plate->setPosition(size.width * 0.5f, plate->getContentSize().height * kNamePlateYFraction);
        }
    }
    return true;
}

engine::ImageMenuItem* WK_SelectBody::getPatientItem(int patient) const
{
    // Patient numbers start at 1 and the array at 0. A number outside 1 to 4 gives null and does
    // not reach the array.
    return patient >= 1 && patient <= 4 ? m_pPatientItems[patient - 1] : nullptr;
}

void WK_SelectBody::homeCallback(engine::Ref*)
{
    engine::AudioEngine::getInstance()->playEffect(kClick);
    engine::Director::getInstance()->replaceScene(engine::FadeTransition::create(kFadeToTitle, WK_GameStart::scene()));
}

// Counts this start and returns the new count, from 1 up to kMaxCountedStarts. With nothing stored
// it writes and returns 1. Once the cap is stored it returns the cap and leaves the store
// untouched, so the number cannot grow further.
int WK_SelectBody::getGameStartTimes()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // A damaged or edited store may hold anything: below zero reads as no game yet.
    const int stored = std::max(0, store->getIntegerForKey(kStartTimesKey, 0));
    if (stored > kMaxCountedStarts - 1) return kMaxCountedStarts;
    store->setIntegerForKey(kStartTimesKey, stored + 1);
    store->flush();
    return stored + 1;
}

void WK_SelectBody::menuCallback(engine::Ref* sender)
{
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    engine::AudioEngine::getInstance()->playEffect(kClick);
    const int patient = item->getTag() - kFirstPatientTag;
    m_nLastPatient = patient;

    // The frame is a child of the chosen item, so its position is in item coordinates, and z 2
    // draws it over the name plate at z 1.
    if (engine::Sprite* frame = engine::Sprite::create(kSelectionFrame)) {
        item->addChild(frame, 2);
        frame->setPosition(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f);
    }

    GameSharedService* shared = GameSharedService::getGameInstance();
    // The patient and the symptom go into the shared service before the next scene is built at the
    // end of this method, so code that reads them while building gets this choice.
    shared->m_nCharacter = patient;
    const int r = std::rand();
    const int count = getGameStartTimes();
    // Counts 1 to 4 give symptoms 1 to 4 in turn, and a higher count takes a random one: r = 10
    // gives 10 % 4 + 1 = 3. The random number is drawn in both cases.
    shared->m_nSymptom = count <= 4 ? count : r % 4 + 1;

    engine::Director::getInstance()->replaceScene(
        engine::FadeTransition::create(kFadeToExam, WK_MainOperateStartScene::scene()));
}
