// The patient choice.
#include "game/clinic/PatientChoiceScene.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/TitleScene.h"
#include "game/clinic/ExamRoomScene.h"
#include "game/scenekit/SceneLayout.h"

#include <algorithm>
#include <cstdlib>

namespace clinic {

namespace {

// Builds the patient grid and turns a tap on it into the shared state the examination room starts
// from. init pins two layers and fills them: the title and home button go into one, a menu of
// patients into the other, each item carrying its patient number in its tag. menuCallback reads
// that tag back, asks getGameStartTimes for the persistent start count and writes patient and
// complaint into GameState. The next scene is made only after those writes, so its construction
// can already read them.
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
    const char* name; // what play scripts call the patient
    const char* picture;
    const char* namePlate;
    float dx, dy;
};
// Columns stand 0.8 of an item's width apart and rows 0.9 of its height, when the pictures share a
// size. With a 200 × 300 item, cole's centre is 80 left of the middle and 435 up.
constexpr PatientCell kPatients[4] = {
    {"cole", "ren1.png", "cole.png", -0.4f, 1.45f},
    {"amy", "ren2.png", "amy.png", 0.4f, 1.45f},
    {"danny", "ren3.png", "danny.png", -0.4f, 0.55f},
    {"george", "ren4.png", "george.png", 0.4f, 0.55f},
};
// Name plate centre in the item: (item width·0.5, plate height·0.4).
constexpr float kNamePlateYFraction = 0.4f;
constexpr const char* kSelectionFrame = "xuankuang.png";

} // namespace

const kit::SceneKind PatientChoiceScene::kScene = kit::registerScene("patients", &PatientChoiceScene::scene);

engine::Scene* PatientChoiceScene::scene() { return buildScene<PatientChoiceScene>("xuan_bg.png"); }

bool PatientChoiceScene::init()
{
    if (!kit::GameScene::init()) return false;
    m_designSize = kit::SceneLayout::kDesignFrame;
    const float w = m_designSize.width, h = m_designSize.height;

    m_bottomLayer = createContentLayer(kBottomLayerZ);
    m_topLayer = createContentLayer(kTopLayerZ);
    // Everything below adds to the layers without another null test, so both must exist before
    // going on.
    if (!m_topLayer || !m_bottomLayer) return false;
    kit::SceneLayout::scaleLayerToLeftTop(m_topLayer, m_designSize);
    kit::SceneLayout::scaleLayerToMiddleBottom(m_bottomLayer, m_designSize);

    if (engine::Sprite* title = engine::make<engine::Sprite>("title.png")) {
        m_topLayer->addChild(title);
        title->setAnchorPoint(engine::Vec2(0.5f, 1));
        title->setScale(kTitleScale);
        // Content size ignores the scale, so half the width is scaled by hand: a 400 wide title
        // has its centre 140 in from the right edge.
        title->setPosition(w - kTitleScale * 0.5f * title->getContentSize().width, h);
    }

    engine::ImageMenuItem* home = engine::make<engine::ImageMenuItem>("home1.png", "home2.png",
                                               [this](engine::MenuItem* item) { homeCallback(item); });
    if (home) {
        home->setName("home");
        engine::Menu* homeMenu = engine::make<engine::Menu>(home);
        m_topLayer->addChild(homeMenu);
        const engine::Size size = home->getContentSize();
        homeMenu->setPosition(size.width * 0.5f, h - size.height * 0.5f);
        home->setPosition(0, 0);
    }

    engine::Menu* patients = engine::make<engine::Menu>();
    m_bottomLayer->addChild(patients);
    patients->setPosition(0, 0);
    for (int i = 0; i < 4; ++i) {
        const PatientCell& cell = kPatients[i];
        engine::ImageMenuItem* item = engine::make<engine::ImageMenuItem>(cell.picture, cell.picture,
                                                   [this](engine::MenuItem* item) { menuCallback(item); });
        // A patient without an item leaves a null slot in m_patientItems; tags and positions come
        // from i, so the others keep their numbers.
        if (!item) continue;
        m_patientItems[i] = item;
        item->setTag(kFirstPatientTag + i + 1);
        item->setName(cell.name);
        const engine::Size size = item->getContentSize();
        item->setPosition(w * 0.5f + cell.dx * size.width, cell.dy * size.height);
        patients->addChild(item, i);
        if (engine::Sprite* plate = engine::make<engine::Sprite>(cell.namePlate)) {
            item->addChild(plate, 1);
            // Centred at 0.4 of its own height, the plate hangs a tenth of that height below the
            // item's bottom edge.
            plate->setPosition(size.width * 0.5f, plate->getContentSize().height * kNamePlateYFraction);
        }
    }
    return true;
}

engine::ImageMenuItem* PatientChoiceScene::getPatientItem(int patient) const
{
    return patient >= 1 && patient <= 4 ? m_patientItems[patient - 1] : nullptr;
}

void PatientChoiceScene::homeCallback(engine::Ref*)
{
    engine::AudioEngine::instance()->playEffect(kClick);
    engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(kFadeToTitle, TitleScene::kScene.make()));
}

int PatientChoiceScene::getGameStartTimes()
{
    engine::SettingsStore* store = engine::SettingsStore::instance();
    // A damaged or edited store may hold anything: below zero reads as no game yet.
    const int stored = std::max(0, store->getIntegerForKey(kStartTimesKey, 0));
    // This test also keeps stored + 1 from overflowing on a huge value. A stored 3 becomes 4 and
    // returns 4, a stored 4 becomes 5 and returns 5, and from then on nothing is written.
    if (stored > kMaxCountedStarts - 1) return kMaxCountedStarts;
    store->setIntegerForKey(kStartTimesKey, stored + 1);
    // In the tap that opens the exam room: the disk's sync would stall the fade's first frame.
    store->flushInBackground();
    return stored + 1;
}

void PatientChoiceScene::menuCallback(engine::Ref* sender)
{
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    engine::AudioEngine::instance()->playEffect(kClick);
    const int patient = item->getTag() - kFirstPatientTag;
    m_lastPatient = patient;

    if (engine::Sprite* frame = engine::make<engine::Sprite>(kSelectionFrame)) {
        // Above the name plate, which is at 1.
        item->addChild(frame, 2);
        frame->setPosition(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f);
    }

    GameState* shared = GameState::getGameInstance();
    shared->m_character = patient;
    // Drawn on every tap, though it decides the complaint only once the count passes
    // kComplaintCount.
    const int r = std::rand();
    const int count = getGameStartTimes();
    // The first starts walk through the complaints in number order; after that r = 10 with four
    // complaints gives 10 % 4 + 1 = 3.
    shared->m_complaint = complaintFromNumber(count <= kComplaintCount ? count : r % kComplaintCount + 1);

    engine::SceneRunner::instance()->replaceScene(
        engine::make<engine::FadeTransition>(kFadeToExam, ExamRoomScene::kScene.make()));
}

} // namespace clinic
