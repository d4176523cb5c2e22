// The gesture hint: the wait, the hand's gesture, touches.
#include "game/scenekit/GestureHint.h"

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/ParentalGate.h"

#include <algorithm>

namespace clinic::kit {

namespace {

constexpr const char* kHandPicture = "hint_hand.png";
// Seconds.
constexpr float kFadeIn = 0.3f, kPress = 0.15f, kDragTime = 1.1f, kHoldAtEnd = 0.2f, kFadeOut = 0.4f;
constexpr float kTapApproach = 0.4f, kTapHalf = 0.12f;
constexpr float kPressedScale = 0.88f;
// A tap's hand comes in from below right of the button (design units).
const engine::Vec2 kTapFrom{22, -30};

} // namespace

bool GestureHint::init()
{
    if (!engine::Layer::init()) return false;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    m_hand = engine::make<engine::Sprite>(kHandPicture);
    if (!m_hand) return false;
    // Anchored at the fingertip, about (0.39, 0.94) of the picture, so setPosition() puts the tip
    // itself on the spot and scaling for a press shrinks the hand around it.
    m_hand->setAnchorPoint({kTipX, kTipY});
    m_hand->setVisible(false);
    addChild(m_hand);
    return true;
}

void GestureHint::addToScene(engine::Node* node)
{
    engine::Node* root = node;
    while (root && root->getParent()) root = root->getParent();
    // A null `node` leaves the hint without a parent.
    if (root) root->addChild(this, kZOrder);
}

// ---- what the step wants ----

void GestureHint::set(Kind kind, Spot from, Spot to)
{
    // The new gesture is stored before restartWait(), which also stops a hand still showing the
    // old one. Replacing the spots lets go of the previous step's nodes.
    m_kind = kind;
    m_from = std::move(from);
    m_to = std::move(to);
    restartWait();
}

void GestureHint::setDrag(engine::Node* from, engine::Node* to, engine::Vec2 fromFraction, engine::Vec2 toFraction)
{
    // A half-known drag clears the hint, so the previous step's gesture cannot come back.
    if (!from || !to) return clear();
    set(Kind::Drag, {engine::RefPtr<engine::Node>(from), fromFraction}, {engine::RefPtr<engine::Node>(to), toFraction});
}

void GestureHint::setTap(engine::Node* button, engine::Vec2 fraction)
{
    if (!button) return clear();
    set(Kind::Tap, {engine::RefPtr<engine::Node>(button), fraction}, {});
}

void GestureHint::clear() { set(Kind::None, {}, {}); }

void GestureHint::restartWait()
{
    m_waited = 0;
    hide();
}

bool GestureHint::isShowing() const { return m_hand && m_hand->isVisible(); }

// ---- the wait and the gesture ----

void GestureHint::onEnter()
{
    engine::Layer::onEnter();
    scheduleUpdate();
}

void GestureHint::onExit()
{
    // Fingers lifted while another scene was on top never reach this one.
    m_fingers.clear();
    unscheduleUpdate();
    engine::Layer::onExit();
}

void GestureHint::update(float dt)
{
    // These cases pause the wait without resetting it: a touch after 5 s leaves 3 s to go once the
    // finger lifts. A full new wait needs restartWait() or a showing.
    if (m_kind == Kind::None || isShowing() || !m_fingers.empty() || ParentalGate::shown()) return;
    m_waited += dt;
    if (m_waited >= kWaitSeconds) show();
}

bool GestureHint::pointOf(const Spot& spot, engine::Vec2* world) const
{
    engine::Node* node = spot.node.get();
    // Checked at showing time, because a held node may have left the stage or been hidden since
    // the setter ran.
    if (!node || !node->isRunning() || !node->isVisibleInTree()) return false;
    const engine::Size size = node->getContentSize();
    *world = node->convertToWorldSpace({spot.fraction.x * size.width, spot.fraction.y * size.height});
    return true;
}

void GestureHint::show()
{
    // Reset before the checks below, so a showing skipped for a hidden node is tried again after a
    // full wait and not on the next frame.
    m_waited = 0;
    engine::Vec2 from, to;
    if (!pointOf(m_from, &from)) return;
    if (m_kind == Kind::Drag && !pointOf(m_to, &to)) return;
    // A tap starts beside the button and ends on it: for a button point at (100, 200) in world
    // space the hand starts at (122, 170). A drag runs from the first spot to the second. Both
    // points are converted because the hand is placed in this layer's space.
    const engine::Vec2 start = convertToNodeSpace(m_kind == Kind::Tap ? from + kTapFrom : from);
    const engine::Vec2 end = convertToNodeSpace(m_kind == Kind::Tap ? from : to);

    // An interrupted gesture can leave the hand shrunk, half faded or off its spot, so all of that
    // is set afresh.
    m_hand->stopAllActions();
    m_hand->setPosition(start);
    m_hand->setScale(1);
    m_hand->setOpacity(0);
    m_hand->setVisible(true);
    // The action holds a reference to the hint until the sequence ends or is stopped, so shown()
    // has a live object to run on.
    engine::Call* done = engine::make<engine::Call>([self = engine::RefPtr(this)] { self->shown(); });
    if (m_kind == Kind::Drag) {
        // Takes 2.3 s in all: 0.3 fade, 0.15 press, 1.1 drag, 0.2 hold, 0.15 release, 0.4 fade.
        // With the 8 s wait, an idle child sees it about every 10.3 s.
        m_hand->runAction(engine::make<engine::Sequence>(engine::make<engine::FadeIn>(kFadeIn), engine::make<engine::ScaleTo>(kPress, kPressedScale),
             engine::make<engine::EaseInOut>(engine::make<engine::MoveTo>(kDragTime, end), 2), engine::make<engine::Delay>(kHoldAtEnd),
             engine::make<engine::ScaleTo>(kPress, 1), engine::make<engine::FadeOut>(kFadeOut), done));
    } else {
        // The two presses take 4 × 0.12 = 0.48 s, the whole gesture 1.58 s.
        m_hand->runAction(engine::make<engine::Sequence>(engine::make<engine::FadeIn>(kFadeIn), engine::make<engine::EaseInOut>(engine::make<engine::MoveTo>(kTapApproach, end), 2),
             engine::make<engine::ScaleTo>(kTapHalf, kPressedScale), engine::make<engine::ScaleTo>(kTapHalf, 1),
             engine::make<engine::ScaleTo>(kTapHalf, kPressedScale), engine::make<engine::ScaleTo>(kTapHalf, 1),
             engine::make<engine::FadeOut>(kFadeOut), done));
    }
    engine::log("gesture hint: shown");
}

// Runs only when a gesture plays to its end. Fading out leaves the hand transparent but still
// visible to isShowing(), so it must be hidden here for update() to count again.
void GestureHint::shown()
{
    m_hand->setVisible(false);
    m_waited = 0;
}

void GestureHint::hide()
{
    if (!m_hand) return;
    // Stopping the actions also drops the final call, so shown() does not run for a cut-off
    // gesture.
    m_hand->stopAllActions();
    m_hand->setVisible(false);
}

// ---- touches: seen, never taken ----

bool GestureHint::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    hide();
    if (std::find(m_fingers.begin(), m_fingers.end(), touch->getID()) == m_fingers.end())
        m_fingers.push_back(touch->getID());
    return true; // claimed, to hear of its end; not swallowed, so everyone else still gets it
}

void GestureHint::onTouchEnded(engine::Touch* touch, engine::Event*) { fingerUp(touch); }
// A cancelled touch counts as lifted; its id would otherwise stay in the list and hold up the
// wait.
void GestureHint::onTouchCancelled(engine::Touch* touch, engine::Event*) { fingerUp(touch); }

void GestureHint::fingerUp(const engine::Touch* touch)
{
    std::erase(m_fingers, touch->getID());
}

} // namespace clinic::kit
