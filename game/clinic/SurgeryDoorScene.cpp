// The surgery door.
#include "game/clinic/SurgeryDoorScene.h"

#include "engine/actions/FadeIn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/ChainTable.h"
#include "game/scenekit/SceneLayout.h"

namespace clinic {

namespace {

constexpr const char* kClick = "main_button.wav";
constexpr float kFadeToTreatment = 0.3f;
constexpr int kCorridorLayerZ = 2;
constexpr int kTopLayerZ = 3;

// Z-orders inside the corridor layer.
constexpr int kWallBarZ = 0;
constexpr int kDoorMenuZ = 2;
constexpr int kLampZ = 3;
// Highest in the corridor layer, so a strip covers whatever part of a door, lamp or wall bar it
// overlaps.
constexpr int kStripZ = 4;

// Shading strips at these fractions of the frame's height.
constexpr double kLowerStripY = 0.46;
constexpr double kUpperStripY = 0.92;

enum class Row { Upper, Lower };
enum class Side { Left, Right };

// Doors in the order they are added to the menu. Centres: x = w·0.5 ∓ dw·0.5 (left/right of the
// middle); y = y1 + 1.1·zh + dh·0.5 in the upper row, 0.5·zh + dh·0.5 in the lower, with zh the
// strip height and y1 the lower strip's y.
struct Door {
    Complaint complaint;
    const char* name; // what play scripts call it
    const char* normal;
    const char* pressed;
    Row row;
    Side side;
};
constexpr Door kDoors[] = {
    {Complaint::Cold, "door_cold", "door_ganmao_1.png", "door_ganmao_2.png", Row::Upper, Side::Left},
    {Complaint::Diarrhoea, "door_tummy", "door_laduzi_1.png", "door_laduzi_2.png", Row::Upper, Side::Right},
    {Complaint::Splinter, "door_splinter", "door_zhaci_1.png", "door_zhaci_2.png", Row::Lower, Side::Left},
    {Complaint::DogBite, "door_dog_bite", "door_gouyao_1.png", "door_gouyao_2.png", Row::Lower, Side::Right},
};
// Measured from a door's bottom edge in strip heights. With a strip 40 high, upper doors stand at
// y1 + 44, just clear of the lower strip's top at y1 + 40, and lower doors stand at 20.
constexpr float kUpperRowStrips = 1.1f;
constexpr float kLowerRowStrips = 0.5f;
// Wall bars at y = zh and y = y1 + 1.5·zh.
constexpr float kUpperBarStrips = 1.5f;

// Error mark: centred at (0.5, 0.35) of the door; pops from opacity 50 and scale 0.5.
constexpr float kMarkX = 0.5f, kMarkY = 0.35f;
constexpr uint8_t kMarkStartOpacity = 50;
constexpr float kMarkStartScale = 0.5f;
struct MarkStep {
    float duration, scale;
};
// Played in order over 0.35 s in all: from 0.5 up past full size to 1.1, back to 0.8, then
// settling at 1.0. The last scale must stay 1.0 for the mark to rest at its picture's own size.
constexpr MarkStep kMarkPop[] = {{0.2f, 1.1f}, {0.1f, 0.8f}, {0.05f, 1.0f}};

} // namespace

// Registration happens during static initialisation, which also gives the registry the factory
// that builds this scene from its id.
const kit::SceneKind SurgeryDoorScene::kScene = kit::registerScene("door", &SurgeryDoorScene::scene);

engine::Scene* SurgeryDoorScene::scene() { return buildScene<SurgeryDoorScene>("door_bg.png"); }

SurgeryDoorScene::~SurgeryDoorScene()
{
    // Balances the retain in menuCallback; the mark may be off the tree at this point, so the tree
    // alone cannot be relied on to free it.
    if (m_errorMark) m_errorMark->release();
}

bool SurgeryDoorScene::init()
{
    if (!kit::GameScene::init()) return false;
    // Set before the layers are scaled and the corridor is built, since both read it.
    m_designSize = kit::SceneLayout::kDesignFrame;
    // Copied once here: menuCallback compares doors with this copy, so a later change to the game
    // state does not move the right door of a scene already built.
    m_complaint = GameState::getGameInstance()->m_complaint;

    m_corridorLayer = createContentLayer(kCorridorLayerZ);
    m_topLayer = createContentLayer(kTopLayerZ);
    if (!m_corridorLayer || !m_topLayer) return false;
    // Centred rather than against the left edge, so that on a window wider than 2:3 the doors and
    // the sign stay in the middle (the same place on every other shape).
    kit::SceneLayout::scaleLayerToMiddleBottom(m_corridorLayer, m_designSize);
    kit::SceneLayout::scaleLayerToMiddleTop(m_topLayer, m_designSize);

    if (engine::Sprite* sign = engine::make<engine::Sprite>("door_sroom.png")) {
        m_topLayer->addChild(sign);
        sign->setAnchorPoint(engine::Vec2(0.5f, 1));
        sign->setPosition(m_designSize.width * 0.5f, m_designSize.height);
    }
    buildCorridor();
    return true;
}

void SurgeryDoorScene::buildCorridor()
{
    const float w = m_designSize.width, h = m_designSize.height;
    const float y1 = static_cast<float>(h * kLowerStripY);
    const float y2 = static_cast<float>(h * kUpperStripY);
    // Strip height, taken from the loaded picture. The doors and wall bars below are placed in
    // multiples of it, so the strips have to be built first.
    float zh = 0;
    for (float y : {y1, y2}) {
        engine::Sprite* strip = engine::make<engine::Sprite>("door_zhezhao.png");
        if (!strip) continue;
        m_corridorLayer->addChild(strip, kStripZ);
        strip->setAnchorPoint(engine::Vec2(0, 0));
        strip->setPosition(0, y);
        kit::SceneLayout::spanWindowWidth(strip);
        zh = strip->getContentSize().height;
    }

    engine::Menu* menu = engine::make<engine::Menu>();
    m_corridorLayer->addChild(menu, kDoorMenuZ);
    menu->setPosition(0, 0);
    for (const Door& door : kDoors) {
        engine::ImageMenuItem* item = engine::make<engine::ImageMenuItem>(door.normal, door.pressed,
                                                   [this](engine::MenuItem* item) { menuCallback(item); });
        // A door without its picture is skipped whole: no menu entry, no lamp, and its slot in
        // m_doors is left as it was.
        if (!item) continue;
        // Complaint numbers start at 1 and slots at 0, while the tag keeps the number itself:
        // number 2 goes in slot 1 with tag kFirstDoorTag + 2. getDoor and menuCallback depend on
        // these two mappings.
        m_doors[complaintNumber(door.complaint) - 1] = item;
        item->setTag(kFirstDoorTag + complaintNumber(door.complaint));
        item->setName(door.name);
        menu->addChild(item);
        const engine::Size d = item->getContentSize();
        // Half a door's width either side of the middle, so a row's two doors meet there: in a
        // frame 640 wide, doors 200 wide are centred at 220 and 420 and touch at 320.
        const float x = w * 0.5f + (door.side == Side::Left ? -0.5f : 0.5f) * d.width;
        const float y = door.row == Row::Upper ? y1 + kUpperRowStrips * zh + d.height * 0.5f
                                               : kLowerRowStrips * zh + d.height * 0.5f;
        item->setPosition(x, y);

        if (engine::Sprite* lamp = engine::make<engine::Sprite>("door_light.png")) {
            m_corridorLayer->addChild(lamp, kLampZ);
            const float stripY = door.row == Row::Upper ? y2 : y1;
            // Half the lamp's height below the strip's y puts the lamp's top edge on the strip's
            // bottom edge, so it hangs from the strip above its own row.
            lamp->setPosition(x, stripY - lamp->getContentSize().height * 0.5f);
        }
    }

    for (float y : {zh, y1 + kUpperBarStrips * zh}) {
        engine::Sprite* bar = engine::make<engine::Sprite>("door_wall_bar.png");
        if (!bar) continue;
        m_corridorLayer->addChild(bar, kWallBarZ);
        bar->setAnchorPoint(engine::Vec2(0, 0));
        bar->setPosition(0, y);
        kit::SceneLayout::spanWindowWidth(bar);
    }
}

engine::ImageMenuItem* SurgeryDoorScene::getDoor(Complaint complaint) const
{
    // None is turned away before the lookup because it has no slot in m_doors.
    return complaint == Complaint::None ? nullptr : m_doors[complaintNumber(complaint) - 1];
}

void SurgeryDoorScene::menuCallback(engine::Ref* sender)
{
    auto* door = dynamic_cast<engine::Node*>(sender);
    if (!door) return;
    engine::AudioEngine::instance()->playEffect(kClick);

    // With no complaint set, no door counts as the right one and each tap ends in the error mark.
    if (m_complaint != Complaint::None && door->getTag() == kFirstDoorTag + complaintNumber(m_complaint)) {
        if (m_errorMark && m_errorMark->getParent()) {
            m_errorMark->stopAllActions();
            m_errorMark->removeFromParentAndCleanup(true);
        }
        const kit::SceneKind* first = chains().first(m_complaint);
        // When the complaint's chain has no first scene, or that scene cannot be made, the
        // corridor simply stays up.
        if (engine::Scene* next = first ? first->make() : nullptr)
            engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(kFadeToTreatment, next));
        return;
    }

    if (m_errorMark) {
        // One mark serves all doors. It has to leave its previous door before addChild below, as a
        // node can have only one parent, and its old pop is stopped so that two do not run
        // together.
        m_errorMark->stopAllActions();
        if (m_errorMark->getParent()) m_errorMark->removeFromParentAndCleanup(true);
    } else {
        m_errorMark = engine::make<engine::Sprite>("door_error.png");
        if (!m_errorMark) return;
        // Keeps the mark alive between doors, when removal from its parent drops the tree's
        // reference.
        m_errorMark->retain();
    }
    door->addChild(m_errorMark, 1);
    const engine::Size size = door->getContentSize();
    // In the door's own space, as the mark is its child: on a door 200 by 400 it sits at (100,
    // 140).
    m_errorMark->setPosition(size.width * kMarkX, size.height * kMarkY);
    // Opacity and scale are reset on each wrong tap, since a reused mark still has the values its
    // last pop left.
    m_errorMark->setOpacity(kMarkStartOpacity);
    m_errorMark->setScale(kMarkStartScale);
    std::vector<engine::FiniteAction*> steps;
    for (const MarkStep& step : kMarkPop) {
        engine::FiniteAction* scale = engine::make<engine::ScaleTo>(step.duration, step.scale);
        // The list is empty only on the first pass, so the fade runs beside the first scaling
        // alone and the later steps only scale.
        steps.push_back(steps.empty() ? engine::make<engine::Spawn>(scale, engine::make<engine::FadeIn>(step.duration)) : scale);
    }
    m_errorMark->runAction(engine::make<engine::Sequence>(steps));
}

} // namespace clinic
