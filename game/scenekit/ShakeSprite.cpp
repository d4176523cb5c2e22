/*
 * Tells a delegate when the sprite is shaken, by moving the device or by a tap. didAccelerate
 * stores the latest reading and update compares it with the thresholds each frame; a tap makes the
 * same delegate call, plays a bounce and switches the accelerometer path off. The two enabled
 * flags outlive the stage: onEnter registers by them and onExit withdraws. Two arrow sprites,
 * placed in the parent beside this one, bob as a hint until a tap hides them.
 */
#include "game/scenekit/ShakeSprite.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"

#include <cmath>
#include <vector>

namespace clinic::kit {

namespace {

// The bounce a tap starts: four moves of 0.2 s, twice.
struct BounceStep {
    float dy;
};
// Up 15, back, down 15, back: the steps add up to zero, so the sprite ends where it began, after 2
// × 0.8 = 1.6 s.
constexpr BounceStep kBounce[] = {{15}, {-15}, {-15}, {15}};
constexpr float kBounceStepSeconds = 0.2f;
constexpr unsigned kBounceTimes = 2;

// Arrow places, as fractions of the shake sprite's content size from its position.
constexpr engine::Vec2 kTip1Offset{-0.6f, 0};
constexpr engine::Vec2 kTip2Offset{0.6f, 0.2f};

engine::Accelerometer* accelerometer() { return engine::SceneRunner::instance()->getAccelerometer(); }
engine::TouchDispatcher* touchDispatcher() { return engine::SceneRunner::instance()->getTouchDispatcher(); }

} // namespace

bool ShakeSprite::init(const std::string& file)
{
    if (!engine::Sprite::init(file)) return false;
    initSprite();
    return true;
}

ShakeSprite::~ShakeSprite()
{
    // Gives up the listener's place only if this sprite still holds it, so that the accelerometer
    // does not keep a destroyed object.
    if (accelerometer()->getDelegate() == this) accelerometer()->setDelegate(nullptr);
}

void ShakeSprite::initSprite()
{
    m_touchEnabled = false;
    m_accelerometerEnabled = true;
    m_lastX = m_lastY = m_lastZ = 0;
    m_thresholdX = m_thresholdY = m_thresholdZ = kThreshold;
    m_tipBase1 = m_tipBase2 = {};
    m_bobOffset = 0;
    m_bobLimit = kBobLimit;
    m_bobGrowing = true;
}

void ShakeSprite::setTouchEnabled(bool enabled)
{
    if (enabled == m_touchEnabled) return;
    // Only a sprite on the stage is registered; entering the stage registers it by the flag.
    if (isRunning()) {
        if (enabled) touchDispatcher()->addTouchHandler(this, kTouchPriority, false);
        else touchDispatcher()->removeDelegate(static_cast<engine::TouchHandler*>(this));
    }
    m_touchEnabled = enabled;
}

void ShakeSprite::setAccelerometerEnabled(bool enabled)
{
    if (enabled == m_accelerometerEnabled) return;
    m_accelerometerEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) accelerometer()->setDelegate(this);
    else if (accelerometer()->getDelegate() == this) accelerometer()->setDelegate(nullptr);
}

engine::Rect ShakeSprite::getRect() const
{
    return {0, 0, getContentSize().width, getContentSize().height};
}

engine::Vec2 ShakeSprite::getPointInParentNode(engine::Touch* touch, engine::Node* node) const
{
    return node->convertToNodeSpace(engine::SceneRunner::instance()->convertToGL(touch->getLocationInView()));
}

void ShakeSprite::onEnter()
{
    engine::Sprite::onEnter();
    if (m_touchEnabled) touchDispatcher()->addTouchHandler(this, kTouchPriority, false);
    if (m_accelerometerEnabled) accelerometer()->setDelegate(this);
    scheduleUpdate();
}

void ShakeSprite::onExit()
{
    // Another object may have taken the listener since; leave it alone then.
    if (accelerometer()->getDelegate() == this) accelerometer()->setDelegate(nullptr);
    engine::Sprite::onExit();
    if (m_touchEnabled) touchDispatcher()->removeDelegate(static_cast<engine::TouchHandler*>(this));
}

void ShakeSprite::didAccelerate(const engine::Acceleration& acceleration)
{
    if (!m_accelerometerEnabled) return;
    // Readings are kept times 100, the scale the thresholds are compared in: 0.3 counts as 30.
    m_lastX = static_cast<float>(acceleration.x * 100);
    m_lastY = static_cast<float>(acceleration.y * 100);
    m_lastZ = static_cast<float>(acceleration.z * 100);
}

void ShakeSprite::update(float)
{
    if (!m_accelerometerEnabled) return;
    // One axis at or past its threshold, in either direction, is enough. A stored reading stays
    // until the next one replaces it, so the delegate may be called for many frames in a row.
    if (std::fabs(m_lastX) >= m_thresholdX || std::fabs(m_lastY) >= m_thresholdY ||
        std::fabs(m_lastZ) >= m_thresholdZ) {
        if (m_delegate) m_delegate->startOrResumeShakeOutFlour(this);
    }
}

bool ShakeSprite::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (getRect().containsPoint(getPointInParentNode(touch, this))) {
        // Only the flag is cleared; the sprite stays the listener, but didAccelerate and update
        // now return early. onExit still withdraws it, since it checks the delegate and not the
        // flag. Shaking counts again after setAccelerometerEnabled(true).
        m_accelerometerEnabled = false;
        stopAccelerateTipAction();
        std::vector<engine::FiniteAction*> moves;
        for (const BounceStep& step : kBounce)
            moves.push_back(engine::make<engine::MoveBy>(kBounceStepSeconds, engine::Vec2{0, step.dy}));
        runAction(engine::make<engine::Repeat>(engine::make<engine::Sequence>(moves), kBounceTimes));
        if (m_delegate) m_delegate->startOrResumeShakeOutFlour(this);
    }
    return true; // claimed in every case, never swallowed
}

void ShakeSprite::removeTipSprites()
{
    for (engine::RefPtr<engine::Sprite>* tip : {&m_tipSprite1, &m_tipSprite2}) {
        if (*tip && (*tip)->getParent()) (*tip)->removeFromParentAndCleanup(true);
        tip->reset();
    }
}

void ShakeSprite::startAccelerateTipAction()
{
    removeTipSprites();
    const engine::Vec2 p = getPosition();
    const engine::Size size = getContentSize();
    // With content 100 × 50 at (160, 240) the arrows go to (100, 240) and (220, 250). The places
    // are worked out once, here, so a sprite moved later leaves its arrows behind until this
    // method runs again.
    m_tipBase1 = {p.x + kTip1Offset.x * size.width, p.y + kTip1Offset.y * size.height};
    m_tipBase2 = {p.x + kTip2Offset.x * size.width, p.y + kTip2Offset.y * size.height};
    if (engine::Node* parent = getParent()) {
        const struct {
            engine::RefPtr<engine::Sprite>* member;
            const char* file;
            engine::Vec2 base;
        } tips[] = {{&m_tipSprite1, "tool_jt_1.png", m_tipBase1}, {&m_tipSprite2, "tool_jt_2.png", m_tipBase2}};
        for (const auto& tip : tips) {
            engine::Sprite* arrow = engine::make<engine::Sprite>(tip.file);
            if (!arrow) continue;
            parent->addChild(arrow, 2);
            arrow->setPosition(tip.base);
            tip.member->reset(arrow);
        }
    }
    m_bobLimit = kBobLimit;
    m_bobOffset = 0;
    m_bobGrowing = true;
    schedule("tip_bob", [this](float dt) { updateTipSpritePosition(dt); }, kBobInterval);
}

void ShakeSprite::stopAccelerateTipAction()
{
    unschedule("tip_bob");
    // The arrows are only hidden and stay in the parent; the next startAccelerateTipAction removes
    // them and makes new ones.
    if (m_tipSprite1) m_tipSprite1->setVisible(false);
    if (m_tipSprite2) m_tipSprite2->setVisible(false);
}

void ShakeSprite::updateTipSpritePosition(float)
{
    // One unit a tick, turning at both ends: a limit of 3 would give 1, 2, 3, 2, 1, 0, 1.
    // Positions are taken from the stored bases and not from the arrows' last places, so the
    // bobbing cannot drift.
    m_bobOffset += m_bobGrowing ? 1 : -1;
    if (m_bobOffset >= m_bobLimit) m_bobGrowing = false;
    else if (m_bobOffset <= 0) m_bobGrowing = true;
    const engine::Vec2 down(0, static_cast<float>(m_bobOffset));
    if (m_tipSprite1) m_tipSprite1->setPosition(m_tipBase1 - down);
    if (m_tipSprite2) m_tipSprite2->setPosition(m_tipBase2 - down);
}

} // namespace clinic::kit
