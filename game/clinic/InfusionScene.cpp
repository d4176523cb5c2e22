// The infusion.
//
// Sections: layout and timing tables; scene and build (drip, body, desk); the drip loop; sweat
// beads; the tissue (layer touches); the ice pack; leaving.
#include "game/clinic/InfusionScene.h"

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameState.h"
#include "game/clinic/ResultScene.h"
#include "game/scenekit/SceneLayout.h"

#include <cstdio>
#include <cstdlib>

namespace clinic {

using engine::Vec2;

namespace {

constexpr float W = TreatmentScene::kFrameWidth, H = TreatmentScene::kFrameHeight;

// ---- layout: fractions of the named picture's size ----
constexpr float kDropY = 0.595833f;      // × bottle height: where each drop forms
// Used with the liquid's bottom left anchor, so this is where the lower edge of the liquid's
// picture lies, measured from the bottle's bottom.
constexpr float kLiquidY = 0.814583f;    // × bottle height
constexpr float kBodyBelowFrame = 0.125f; // × body height
constexpr Vec2 kForehead{0.5f, 0.81f};   // × body size: the forehead mark
// Slightly left of the mark's centre: the mark's box decides when the pack is caught, this point
// where it comes to rest.
constexpr Vec2 kIcePackOnForehead{0.48f, 0.81f};
constexpr float kOnDeskY = 0.7f;         // × desk height: tissue box, ice pack, tissue going back
constexpr int kBodyZ = 2, kTissueZ = 2, kDripPartsZ = -1;

// Sweat beads on the body: x = xA·A + xb·(brow width), y = yB·B; xb multiplies the left brow's
// width for bead 1, the right brow's for bead 3.
struct BeadPlace {
    float xA, xb, yB;
};
// Row = character number minus one, column = place in m_sweatBeads. Columns 0 and 2 carry a
// non-zero xb; createSweatBeadArray passes a brow width of 0 for the others, so an xb entered
// there would have no effect.
constexpr BeadPlace kBeads[4][InfusionScene::kBeadCount] = {
    {{0.35625f, 0.5f, 0.76f}, {0.48f, 0, 0.7f}, {0.525f, 0.5f, 0.75f}, {0.36f, 0, 0.6f}, {0.6f, 0, 0.55f}},
    {{0.35625f, 0.5f, 0.73f}, {0.48f, 0, 0.7f}, {0.55f, 0.5f, 0.75f}, {0.36f, 0, 0.6f}, {0.625f, 0, 0.58f}},
    {{0.35625f, 0.5f, 0.73f}, {0.48f, 0, 0.7f}, {0.57f, 0.5f, 0.75f}, {0.34f, 0, 0.6f}, {0.625f, 0, 0.58f}},
    {{0.38f, 0.5f, 0.73f}, {0.48f, 0, 0.7f}, {0.57f, 0.5f, 0.75f}, {0.35f, 0, 0.66f}, {0.56f, 0, 0.67f}},
};

// ---- timing, seconds ----
constexpr float kSlideIn = 0.5f;
// One cycle of the drip lasts 0.5 + 0.4 + 0.2 + 2.0 = 3.1 s.
constexpr float kDropSwell = 0.5f, kDropFall = 0.4f, kDropFade = 0.2f, kDropWait = 2.0f, kDropStartScale = 0.5f;
constexpr float kWipe = 0.5f;
constexpr Vec2 kNoseWiped{0, 0.2f}, kBeadWiped{0, 0.1f};
constexpr int kNoseAwayBase = 3, kNoseAwayChoices = 5;  // 3 to 7 s
constexpr int kBeadAwayBase = 1, kBeadAwayChoices = 3;  // 1 to 3 s
constexpr float kBeadBack = 0.5f;
constexpr float kTissueAway = 0.3f;
constexpr float kIcePackDock = 0.2f, kIcePackOnForeheadScale = 0.8f, kIcePackBack = 0.3f;

// Fade and move run side by side over the same time, so a caller can put a removal after the
// result in a Sequence and the node is already invisible when it goes.
engine::FiniteAction* fadeAndMove(float duration, Vec2 to)
{
    return engine::make<engine::Spawn>(engine::make<engine::FadeOut>(duration), engine::make<engine::MoveTo>(duration, to));
}

} // namespace

// The registration is a side effect of this initialiser. The order of static initialisation
// between source files is not fixed, so another file's static initialiser must not rely on kScene.
const kit::SceneKind InfusionScene::kScene = kit::registerScene("infusion", &InfusionScene::scene);

engine::Scene* InfusionScene::scene() { return buildScene<InfusionScene>("bg_kanbing_end_start.png"); }

bool InfusionScene::init()
{
    if (!initTreatmentScene({.deskZ = 0, .nextButtonShown = true, .bodyLayer = true})) return false;
    setTouchEnabled(true);
    m_tissue = nullptr;
    m_tissueInHand = m_freshDrag = false;
    m_sweatBeads.clear();
    // Read before the build calls: the body's picture, the beads and the choice of tools all
    // depend on it.
    m_complaint = GameState::getGameInstance()->m_complaint;

    // The order matters from the body on: the beads are children of m_body and are placed by the
    // rig's brows, and buildDesk hangs the forehead mark on m_body.
    buildDrip();
    buildBody();
    if (m_complaint == Complaint::Diarrhoea) createSweatBeadArray();
    buildDesk();
    // No goal here; the hint shows what the tissues are for: from the box to the nose or a bead.
    engine::Node* wipe = m_complaint == Complaint::Cold ? static_cast<engine::Node*>(rig() ? rig()->m_nose : nullptr)
                         : m_sweatBeads.empty() ? nullptr : m_sweatBeads.front().get();
    // Comes last because it needs the finished nodes. The bead list can be empty even with
    // diarrhoea (no body, no bead picture), hence the check before front().
    hintDrag(m_tissueBox, wipe);
    return true;
}

// ---- build ----

void InfusionScene::buildDrip()
{
    // The drop and the liquid are children of the bottle and are placed by its size, so without
    // the bottle neither is made.
    if (!(m_dripBottle = engine::make<engine::Sprite>("tool_diaozhenping.png"))) {
        engine::log("infusion: missing picture tool_diaozhenping.png");
        return;
    }
    const engine::Size bottle = m_dripBottle->getContentSize();
    // Left edge on the frame's edge, top edge just under the strip. With a frame 480 high, a
    // bottle of 200 and a strip of 40, the centre is at 480 - (100 + 40) = 340 and the top at 440.
    m_dripBottle->setPosition(0.5f * bottle.width, H - (0.5f * bottle.height + kit::SceneLayout::sizeOf(m_strip).height));
    m_patientLayer->addChild(m_dripBottle, 0);
    if ((m_dripDrop = engine::make<engine::Sprite>("tool_diaozhengdi.png"))) {
        // Anchored at its top middle, the drop hangs from a fixed point and grows downwards while
        // it swells.
        m_dripDrop->setAnchorPoint(Vec2(0.5f, 1));
        m_dripBottle->addChild(m_dripDrop, kDripPartsZ);
        actionDripDropCallBack(m_dripDrop);
    }
    if ((m_dripLiquid = engine::make<engine::Sprite>("tool_diaozhengshui.png"))) {
        m_dripLiquid->setAnchorPoint(Vec2(0, 0));
        m_dripLiquid->setPosition(0, kLiquidY * bottle.height);
        m_dripBottle->addChild(m_dripLiquid, kDripPartsZ);
    }
}

void InfusionScene::buildBody()
{
    char name[64];
    std::snprintf(name, sizeof name, "character_%d_shenti_%d.png", m_character, complaintNumber(m_complaint));
    if ((m_body = engine::make<engine::Sprite>(name))) {
        // Stays at its default when the picture is missing; code that places things by m_bodySize
        // checks m_body first.
        m_bodySize = m_body->getContentSize();
        m_body->setAnchorPoint(Vec2(0, 0));
        // Centred across the frame, with an eighth of the height below its bottom edge: a body 400
        // high sits at y = -50.
        m_body->setPosition((W - m_bodySize.width) * 0.5f, -kBodyBelowFrame * m_bodySize.height);
        m_bodyLayer->addChild(m_body, kBodyZ);
    } else {
        engine::log("infusion: missing picture %s", name);
    }
    // Made after the body, which it is given, and before the beads, which read the widths of its
    // brows.
    m_faceRig = engine::make<PatientFaceRig>(PatientFaceRig::infusionStyle(), m_character, m_complaint, m_body);
    m_faceRig->initCharacterExpression();
}

// Both tools are made for each complaint and parked beyond the right edge; the complaint then
// decides which slide in. With diarrhoea the ice pack stays out there with its touches off.
void InfusionScene::buildDesk()
{
    if (!m_desk) return;
    const float d = getDeskHeight();
    if ((m_tissueBox = engine::make<engine::Sprite>("tool_chouzhi.png"))) {
        m_tissueBox->setTag(kTissueBoxTag);
        m_tissueBox->setName("tissues");
        m_tissueBox->setPosition(W + 0.5f * m_tissueBox->getContentSize().width, kOnDeskY * d);
        m_desk->addChild(m_tissueBox, 0);
    }
    const float k = kit::SceneLayout::sizeOf(m_tissueBox).width;
    if ((m_icePack = engine::make<clinic::kit::DraggableSprite>("tool_bingdai.png"))) {
        m_icePack->setDelegate(this);
        // No dragging during the slide, when the finger and the MoveTo would both set the
        // position. actionToolMoveInCallBack turns touches on at the end.
        m_icePack->setTouchEnabled(false);
        m_icePack->setTag(kIcePackTag);
        m_icePack->setName("ice_pack");
        // Parked clear of the box. With a box 100 wide and a pack 80 wide, the box covers W to W +
        // 100 and the pack, centred at W + 158, covers W + 118 to W + 198.
        m_icePack->setPosition(W + 1.1f * k + 0.6f * m_icePack->getContentSize().width, kOnDeskY * d);
        m_desk->addChild(m_icePack, 0);
    }
    const float i = kit::SceneLayout::sizeOf(m_icePack).width;

    // Box and pack end up side by side, meeting at the middle of the frame. With W = 320, a box of
    // 100 and a pack of 80, the centres are 110 and 200, so both touch x = 160.
    if (m_complaint == Complaint::Cold) {
        if (m_tissueBox)
            m_tissueBox->runAction(engine::make<engine::MoveTo>(kSlideIn, Vec2(0.5f * W - 0.5f * k, kOnDeskY * d)));
        if (m_icePack)
            m_icePack->runAction(engine::make<engine::Sequence>(
                engine::make<engine::MoveTo>(kSlideIn, Vec2(0.5f * W + 0.5f * i, kOnDeskY * d)),
                engine::make<engine::Call>(
                    [self = engine::RefPtr(this), node = m_icePack] { self->actionToolMoveInCallBack(node); })));
        // A hidden copy of the pack's picture on the body. Its bounding box is the target that
        // didMoveSprite tests, so its size sets how near the pack must come.
        if (m_body && (m_foreheadMark = engine::make<engine::Sprite>("tool_bingdai.png"))) {
            m_foreheadMark->setPosition(kForehead.x * m_bodySize.width, kForehead.y * m_bodySize.height);
            m_foreheadMark->setVisible(false);
            m_body->addChild(m_foreheadMark, 0);
        }
    } else if (m_complaint == Complaint::Diarrhoea) {
        if (m_tissueBox) m_tissueBox->runAction(engine::make<engine::MoveTo>(kSlideIn, Vec2(0.45f * W, kOnDeskY * d)));
    }
}

// ---- the drip ----

void InfusionScene::actionDripDropCallBack(engine::Node* drop)
{
    if (!drop || !m_dripBottle) return;
    const engine::Size bottle = m_dripBottle->getContentSize();
    // Keeps it to one loop if this is called while a cycle is still running.
    drop->stopAllActions();
    // The last cycle left the drop two heights lower and faded out, so position, scale and opacity
    // must all be set again before the next one.
    drop->setPosition(0.5f * bottle.width, kDropY * bottle.height);
    drop->setScale(kDropStartScale);
    drop->setOpacity(255);
    // The last step calls this method again, which makes the loop. The captured RefPtr keeps the
    // scene alive for the callback; the drop is captured as a plain pointer because it runs the
    // action itself.
    drop->runAction(engine::make<engine::Sequence>(
        engine::make<engine::ScaleTo>(kDropSwell, 1.0f),
        engine::make<engine::MoveBy>(kDropFall, Vec2(0, -2 * drop->getContentSize().height)),
        engine::make<engine::FadeOut>(kDropFade), engine::make<engine::Delay>(kDropWait),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = drop] { self->actionDripDropCallBack(node); })));
}

// ---- sweat beads ----

void InfusionScene::createSweatBeadArray()
{
    // kBeads has four rows, so a character outside 1 to 4 would index past the table. buildBody
    // must have run, since the rig is read next.
    if (!m_body || m_character < 1 || m_character > 4) return;
    const float bl = kit::SceneLayout::sizeOf(rig()->m_browLeft).width;
    const float br = kit::SceneLayout::sizeOf(rig()->m_browRight).width;
    char name[64];
    std::snprintf(name, sizeof name, "character_%d_hanzhu.png", m_character);
    for (int n = 0; n < kBeadCount; ++n) {
        engine::Sprite* bead = engine::make<engine::Sprite>(name);
        if (!bead) {
            engine::log("infusion: missing picture %s", name);
            return;
        }
        const BeadPlace& place = kBeads[m_character - 1][n];
        const float brow = n == 0 ? bl : n == 2 ? br : 0;
        // For character 1 with a body of 400 × 500 and a left brow 60 wide, the first bead lands
        // at x = 0.35625 · 400 + 0.5 · 60 = 172.5 and y = 0.76 · 500 = 380.
        bead->setPosition(place.xA * m_bodySize.width + place.xb * brow, place.yB * m_bodySize.height);
        bead->setName("sweat");
        m_body->addChild(bead, 0);
        m_sweatBeads.emplace_back(bead);
    }
}

// Runs when the wipe's fade has ended. During the delay the bead's opacity is 0, which makes
// wipeUnder pass over it; once the fade-in has begun it can be wiped again.
void InfusionScene::actionSweatBeadCallBack(engine::Node* bead)
{
    if (!bead) return;
    bead->stopAllActions();
    const float away = float(std::rand() % kBeadAwayChoices + kBeadAwayBase);
    bead->runAction(engine::make<engine::Sequence>(engine::make<engine::Delay>(away),
        engine::make<engine::Spawn>(engine::make<engine::ScaleTo>(kBeadBack, 1, 1), engine::make<engine::FadeIn>(kBeadBack))));
}

// ---- the tissue ----

void InfusionScene::moveEyesToFollowTouch(const Vec2& point, engine::Node* node)
{
    if (m_faceRig) m_faceRig->moveEyesToFollowTouch(point, node);
}

// A position is relative to the node's parent, so it goes through world space to reach the desk's,
// where the tissue's bounding box is measured. The node must have a parent and the desk must
// exist.
Vec2 InfusionScene::inDesk(const engine::Node* node) const
{
    return m_desk->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

void InfusionScene::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveEyesToFollowTouch(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
    // m_tissue stays set until actionToolRemove, so a tissue still flying away also keeps the box
    // from giving another.
    if (m_tissue || !m_tissueBox || !m_desk) return;
    engine::Touch* taker = nullptr;
    for (engine::Touch* touch : touches)
        if (!taker && m_tissueBox->boundingBox().containsPoint(inDesk(touch))) taker = touch;
    if (!taker) return;
    if (!(m_tissue = engine::make<kit::DraggableSprite>("tool_zhijin.png"))) {
        engine::log("infusion: missing picture tool_zhijin.png");
        return;
    }
    m_tissue->setDelegate(this);
    m_tissue->setTouchEnabled(true);
    m_tissue->setTag(kTissueTag);
    m_tissue->setName("tissue");
    // Starts at the box's centre, not under the finger; the first move that falls inside the
    // tissue brings it to the finger.
    m_tissue->setPosition(m_tissueBox->getPosition());
    m_desk->addChild(m_tissue, kTissueZ);
    m_tissueInHand = true;
    // Later events are matched against this very touch object, so a second finger can neither drag
    // the tissue nor let it go.
    m_tissueTouch = taker;
    m_freshDrag = true;
}

Vec2 InfusionScene::inDesk(const engine::Touch* touch) const
{
    return m_desk->convertToNodeSpace(engine::SceneRunner::instance()->convertToGL(touch->getLocationInView()));
}

// Null as well when no tissue is in hand, because m_tissueTouch is then empty.
const engine::Touch* InfusionScene::tissueTouchIn(const engine::TouchSet& touches) const
{
    for (const engine::Touch* touch : touches)
        if (m_tissueTouch == touch) return touch;
    return nullptr;
}

void InfusionScene::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) return;
    moveEyesToFollowTouch(kit::SceneLayout::getLocationByTouchesInNode(touches, this), this);
    // m_tissueInHand goes false on release, so a tissue on its way out is not pulled back by a
    // move.
    if (!m_tissue || !m_desk || m_tissue->getParent() != m_desk || !m_tissueInHand) return;
    const engine::Touch* touch = tissueTouchIn(touches);
    if (!touch) return;
    const Vec2 p = inDesk(touch);
    // Tested against the tissue's place before this move. A tissue 80 wide centred at x = 100
    // covers 60 to 140: a finger at 130 takes it along, one that jumps to 150 leaves it behind
    // until it comes back inside.
    if (!m_tissue->boundingBox().containsPoint(p)) return;
    m_tissue->setPosition(p);
    // The box is read again after the move, so the wipe is tested at the new place.
    wipeUnder(m_tissue->boundingBox());
}

// Opacity 0 serves as the sign that a nose or bead is already wiped. What counts as covered is the
// target's position point inside the tissue's box, not an overlap of the pictures.
void InfusionScene::wipeUnder(const engine::Rect& tissueBox)
{
    if (m_complaint == Complaint::Cold) {
        engine::Sprite* nose = rig() ? rig()->m_nose : nullptr;
        if (!nose || nose->getOpacity() == 0 || !tissueBox.containsPoint(inDesk(nose))) return;
        // From now on this tissue counts as used, and sendTissueAway will throw it off the edge
        // instead of returning it to the box.
        m_freshDrag = false;
        hintProgress();
        // Clears what runs on the nose so that the wipe alone drives its scale and opacity. A
        // further move before it has faded out restarts the wipe, and with it the wait;
        // playNoseAnimation is called at the end.
        nose->stopAllActions();
        const float away = float(std::rand() % kNoseAwayChoices + kNoseAwayBase);
        nose->runAction(engine::make<engine::Sequence>(
            engine::make<engine::Spawn>(engine::make<engine::FadeOut>(kWipe), engine::make<engine::ScaleTo>(kWipe, kNoseWiped.x, kNoseWiped.y)),
            engine::make<engine::Delay>(away),
            engine::make<engine::Call>([target = engine::RefPtr(rig())] { target->playNoseAnimation(); })));
    } else if (m_complaint == Complaint::Diarrhoea) {
        // The loop goes on after a hit, so one move can wipe several beads lying under the tissue.
        for (const auto& held : m_sweatBeads) {
            engine::Sprite* bead = held.get();
            if (bead->getOpacity() == 0 || !tissueBox.containsPoint(inDesk(bead))) continue;
            m_freshDrag = false;
            hintProgress();
            bead->stopAllActions();
            // Fades and flattens the bead, then hands it to actionSweatBeadCallBack, which times
            // its return.
            bead->runAction(engine::make<engine::Sequence>(
                engine::make<engine::Spawn>(engine::make<engine::FadeOut>(kWipe), engine::make<engine::ScaleTo>(kWipe, kBeadWiped.x, kBeadWiped.y)),
                engine::make<engine::Call>(
                    [self = engine::RefPtr(this), node = bead] { self->actionSweatBeadCallBack(node); })));
        }
    }
}

void InfusionScene::onTouchesEnded(const engine::TouchSet& touches, engine::Event*)
{
    if (tissueTouchIn(touches)) sendTissueAway();
}

void InfusionScene::onTouchesCancelled(const engine::TouchSet& touches, engine::Event*)
{
    // A cancelled touch is handled like a lift; otherwise the tissue would stay on the desk and
    // block the box.
    if (tissueTouchIn(touches)) sendTissueAway();
}

void InfusionScene::sendTissueAway()
{
    if (!m_tissue || !m_tissueInHand) return;
    // Cleared before the flight starts, so neither a move nor a second release can act on this
    // tissue again. m_tissue itself is kept for actionToolRemove.
    m_tissueInHand = false;
    m_tissueTouch.reset();
    const float d = getDeskHeight();
    const float k = kit::SceneLayout::sizeOf(m_tissueBox).width;
    engine::FiniteAction* away = nullptr;
    if (m_freshDrag) {
        // Nothing wiped: back into the box.
        m_tissue->setTouchEnabled(false);
        // Aims close to where the box rests rather than exactly at it: with a cold, W = 320 and a
        // box 100 wide, the tissue flies to x = 100 while the box stands at 110.
        away = fadeAndMove(kTissueAway, m_complaint == Complaint::Cold ? Vec2(0.5f * W - 0.6f * k, kOnDeskY * d)
                                                            : Vec2(0.5f * W, kOnDeskY * d));
    } else {
        // Used: thrown off the right edge.
        away = fadeAndMove(kTissueAway, Vec2(W + 0.6f * k, d));
    }
    m_tissue->runAction(engine::make<engine::Sequence>(
        away, engine::make<engine::Call>(
            [self = engine::RefPtr(this), node = m_tissue] { self->actionToolRemove(node); })));
}

void InfusionScene::actionToolRemove(engine::Node* node)
{
    if (!node) return;
    if (node == m_tissue) {
        // The pointer does not own the tissue, so it must be cleared before the removal below,
        // which may destroy the node. Clearing it also frees the box to give the next tissue.
        m_tissue = nullptr;
        m_tissueInHand = false;
        m_tissueTouch.reset();
    }
    node->removeFromParentAndCleanup(true);
}

// ---- the ice pack ----

void InfusionScene::actionToolMoveInCallBack(engine::Node* node)
{
    // Shared by the slide onto the desk and the slide back after a missed drag. A node that is not
    // a DraggableSprite is ignored.
    if (auto* tool = dynamic_cast<kit::DraggableSprite*>(node)) tool->setTouchEnabled(true);
}

void InfusionScene::didStartMovingSprite(kit::DraggableSprite* sprite)
{
    // The fresh-drag flag is the tissue's (held by the layer's touch); a tool's drag leaves it alone.
    moveEyesToFollowTouch(sprite->getPosition(), sprite->getParent());
}

void InfusionScene::didMoveSprite(kit::DraggableSprite* sprite)
{
    moveEyesToFollowTouch(sprite->getPosition(), sprite->getParent());
    // The mark is made only for a cold, and a dragged tissue also reports here, so both are sorted
    // out first.
    if (sprite != m_icePack || !m_foreheadMark || !m_body) return;
    // The pack moves in the desk's space and the mark lies in the body's, so the point is
    // converted before the test.
    const Vec2 p = m_body->convertToNodeSpace(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
    if (!m_foreheadMark->boundingBox().containsPoint(p)) return;
    // Never turned on again for a docked pack: didEndMovingSprite returns early once the parent is
    // no longer the desk, so the pack stays on the forehead.
    sprite->setTouchEnabled(false);
    // Removal gives up the desk's hold on the sprite; this reference keeps it alive until the body
    // has taken it.
    engine::RefPtr<kit::DraggableSprite> keep(sprite);
    sprite->removeFromParentAndCleanup(true);
    m_body->addChild(sprite, 0);
    // p was worked out in the body's space before the change of parent, so the pack stays where it
    // was on screen and the docking move starts from there.
    sprite->setPosition(p);
    sprite->runAction(engine::make<engine::Spawn>(engine::make<engine::MoveTo>(kIcePackDock,
                               Vec2(kIcePackOnForehead.x * m_bodySize.width, kIcePackOnForehead.y * m_bodySize.height)),
        engine::make<engine::ScaleTo>(kIcePackDock, kIcePackOnForeheadScale)));
}

void InfusionScene::didEndMovingSprite(kit::DraggableSprite* sprite)
{
    // Off before the slide back, so the pack cannot be caught on the way; the callback at the end
    // turns touches on again.
    sprite->setTouchEnabled(false);
    // Laid on the forehead the pack has left the desk (and, its touches off, ends no drag).
    if (sprite != m_icePack || sprite->getParent() != m_desk) return;
    const float i = sprite->getContentSize().width;
    // Goes back to the same spot where buildDesk's slide-in ended.
    sprite->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveTo>(kIcePackBack, Vec2(0.5f * W + 0.5f * i, kOnDeskY * getDeskHeight())),
        engine::make<engine::Call>(
            [self = engine::RefPtr(this), node = sprite] { self->actionToolMoveInCallBack(node); })));
}

} // namespace clinic
