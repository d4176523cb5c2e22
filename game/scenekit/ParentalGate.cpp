// The parental gate: layout, the stroke through the dots, closing.
#include "game/scenekit/ParentalGate.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/ModalCard.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace clinic::kit {

namespace {

// Card space, design units (the card picture is 260 × 250). Two triangles of spots, apex up or
// down, under the lock; the dots' numbers go onto the spots in one of six orders.
constexpr engine::Vec2 kLockAt{130, 214};
constexpr engine::Vec2 kSpots[2][3] = {
    {{56, 58}, {204, 58}, {130, 144}},
    {{56, 144}, {204, 144}, {130, 58}},
};
constexpr float kDotRadius = 34;   // the round face a finger hits (the picture is 64 across)
constexpr int kSegmentZ = 1, kDotZ = 2, kRingZ = 3;

// The card's "no" before it goes: a short shake sideways.
constexpr float kShakeStep = 0.05f, kShakeDistance = 8;

ParentalGate* g_pShown = nullptr; // set in onEnter, cleared in onExit: never outlives the gate

// The dots' layout for this showing. The C library's generator is left alone (the scenes' random
// pictures must not depend on whether a gate was shown); the engine's clock, pinned in seeded
// runs, keeps a seeded run repeatable.
int nextLayout()
{
    static unsigned s_nShowings = 0;
    std::minstd_rand random(static_cast<unsigned>(engine::currentTimeSeconds()) + 7919u * ++s_nShowings);
    return static_cast<int>(random() % 12);
}

} // namespace

bool ParentalGate::isEnabled()
{
    return engine::SettingsStore::getInstance()->getIntegerForKey(kSettingKey, 1) != 0;
}

ParentalGate* ParentalGate::shown() { return g_pShown; }

bool ParentalGate::cancelShown()
{
    if (!g_pShown) return false;
    g_pShown->cancel();
    return true;
}

ParentalGate* ParentalGate::ask(engine::Node* owner, engine::Ref* target, engine::SEL_CallFunc onPass)
{
    if (!isEnabled()) {
        if (target && onPass) (target->*onPass)();
        return nullptr;
    }
    if (g_pShown) return g_pShown;
    ParentalGate* gate = create();
    if (!gate) {
        engine::log("parent gate: its pictures are missing; nothing leaves the game");
        return nullptr;
    }
    gate->setAction(target, onPass);
    engine::Node* root = owner;
    while (root && root->getParent()) root = root->getParent();
    if (root) root->addChild(gate, kZOrder);
    engine::log("parent gate: shown");
    return gate;
}

ParentalGate* ParentalGate::create()
{
    auto* gate = new ParentalGate();
    if (!gate->init()) {
        delete gate;
        return nullptr;
    }
    gate->autorelease();
    return gate;
}

bool ParentalGate::init()
{
    if (!engine::Layer::init()) return false;
    m_card = ModalCard::addTo(this, "gate_card.png", kTouchPriority);
    engine::Sprite* lock = engine::Sprite::create("gate_lock.png");
    if (!m_card || !lock) return false;
    lock->setPosition(kLockAt);
    m_card->addChild(lock, kDotZ);

    const int layout = nextLayout();
    int order[kDotCount] = {0, 1, 2};
    for (int i = 0; i < layout % 6; ++i) std::next_permutation(order, order + kDotCount);
    const engine::Vec2* spots = kSpots[layout / 6];
    for (int i = 0; i < kDotCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "gate_dot_%d.png", i + 1);
        m_obDots[i] = engine::Sprite::create(name);
        m_obRings[i] = engine::Sprite::create("gate_ring.png");
        if (!m_obDots[i] || !m_obRings[i]) return false;
        m_obDots[i]->setPosition(spots[order[i]]);
        m_obRings[i]->setPosition(spots[order[i]]);
        m_obRings[i]->setVisible(false);
        m_card->addChild(m_obDots[i], kDotZ);
        m_card->addChild(m_obRings[i], kRingZ);
    }
    m_liveSegment = engine::Sprite::create("gate_line.png");
    if (!m_liveSegment) return false;
    m_liveSegment->setAnchorPoint({0, 0.5f});
    m_liveSegment->setVisible(false);
    m_card->addChild(m_liveSegment, kSegmentZ);

    runAction(engine::Sequence::create(engine::Delay::create(kTimeout),
                                       engine::CallFunc::create(this, callfunc_selector(ParentalGate::timedOut))));
    return true;
}

void ParentalGate::setAction(engine::Ref* target, engine::SEL_CallFunc onPass)
{
    m_target.reset(target);
    m_onPass = onPass;
}

void ParentalGate::onEnter()
{
    engine::Layer::onEnter();
    g_pShown = this;
}

void ParentalGate::onExit()
{
    if (g_pShown == this) g_pShown = nullptr;
    engine::Layer::onExit();
}

engine::Vec2 ParentalGate::dotCentre(int number) const
{
    if (number < 1 || number > kDotCount || !m_obDots[number - 1]) return {};
    return m_card->convertToWorldSpace(m_obDots[number - 1]->getPosition());
}

// ---- the stroke ----

bool ParentalGate::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Every touch is claimed and swallowed while the gate shows; only one finger is followed.
    if (m_result != Result::Open || m_followed >= 0) return true;
    const engine::Vec2 p = m_card->convertTouchToNodeSpace(touch);
    const engine::Size card = m_card->getContentSize();
    if (p.x < 0 || p.y < 0 || p.x > card.width || p.y > card.height) {
        cancel();
        return true;
    }
    m_followed = touch->getID();
    follow(p);
    return true;
}

void ParentalGate::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (touch->getID() != m_followed || m_result != Result::Open) return;
    follow(m_card->convertTouchToNodeSpace(touch));
}

void ParentalGate::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (touch->getID() != m_followed) return;
    fingerLifted();
}

void ParentalGate::onTouchCancelled(engine::Touch* touch, engine::Event*)
{
    if (touch->getID() != m_followed) return;
    fingerLifted();
}

void ParentalGate::follow(const engine::Vec2& p)
{
    for (int i = 0; i < kDotCount && m_result == Result::Open; ++i) {
        const engine::Vec2 d = p - m_obDots[i]->getPosition();
        if (d.x * d.x + d.y * d.y > kDotRadius * kDotRadius) continue;
        const int number = i + 1;
        if (number <= m_reached) continue; // back over a dot already joined
        if (number != m_reached + 1) {
            fail();
            return;
        }
        if (m_reached > 0) addSegment(m_obDots[m_reached - 1]->getPosition(), m_obDots[i]->getPosition());
        m_reached = number;
        m_obRings[i]->setVisible(true);
        if (m_reached == kDotCount) {
            pass();
            return;
        }
    }
    if (m_result == Result::Open && m_reached > 0) {
        addSegment(m_obDots[m_reached - 1]->getPosition(), p, m_liveSegment);
    }
}

void ParentalGate::enterDigit(int digit)
{
    if (m_result != Result::Open || m_followed >= 0) return;
    if (digit != m_reached + 1) {
        fail();
        return;
    }
    follow(m_obDots[digit - 1]->getPosition());
}

void ParentalGate::addSegment(const engine::Vec2& from, const engine::Vec2& to, engine::Sprite* segment)
{
    if (!segment) {
        segment = engine::Sprite::create("gate_line.png");
        if (!segment) return;
        segment->setAnchorPoint({0, 0.5f});
        m_card->addChild(segment, kSegmentZ);
    }
    const engine::Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float width = segment->getContentSize().width;
    segment->setPosition(from);
    segment->setRotation(-std::atan2(d.y, d.x) * 180.0f / 3.14159265f);
    segment->setScaleX(width > 0 ? length / width : 0);
    segment->setVisible(true);
}

void ParentalGate::fingerLifted()
{
    m_followed = -1;
    if (m_result != Result::Open) return;
    // A finger that joined a dot and let go before the last one has had its try.
    if (m_reached > 0) fail();
}

// ---- closing ----

void ParentalGate::pass()
{
    m_result = Result::Passed;
    // The action runs with the gate gone, so what it shows (a mail composer, a dialog) is on top.
    engine::RefPtr<engine::Ref> target = m_target;
    const engine::SEL_CallFunc onPass = m_onPass;
    engine::log("parent gate: passed");
    close();
    if (target.get() && onPass) (target.get()->*onPass)();
}

void ParentalGate::fail()
{
    m_result = Result::Failed;
    engine::log("parent gate: failed");
    m_liveSegment->setVisible(false);
    stopAllActions();
    m_card->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kShakeStep, {kShakeDistance, 0}), engine::MoveBy::create(2 * kShakeStep, {-2 * kShakeDistance, 0}),
         engine::MoveBy::create(kShakeStep, {kShakeDistance, 0}),
         engine::CallFunc::create(this, callfunc_selector(ParentalGate::close))}));
}

void ParentalGate::cancel()
{
    if (m_result != Result::Open) return;
    m_result = Result::Cancelled;
    engine::log("parent gate: cancelled");
    close();
}

void ParentalGate::timedOut() { cancel(); }

void ParentalGate::close()
{
    m_target.reset();
    // This may run inside the gate's own touch callback or action: stay alive to the frame's end.
    retain();
    autorelease();
    if (getParent()) removeFromParentAndCleanup(true);
}

} // namespace clinic::kit
