/*
 * Turns two inputs, shaking the device and tapping the sprite, into the same delegate call.
 * didAccelerate() only stores the latest reading; update() compares it with the thresholds every
 * frame, so the delegate hears repeatedly while a strong reading stands. A tap ends shake
 * detection and hides the arrows before it reports. The touch and accelerometer flags can be set
 * off the stage, and onEnter() registers by them.
 */
#include "game/scenekit/JXShakeAccelerateSprite.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

#include <cmath>

namespace {
constexpr int kTouchPriority = 1;
}

JXShakeAccelerateSprite* JXShakeAccelerateSprite::spriteWithFileName(const char* file)
{
    auto* sprite = new JXShakeAccelerateSprite();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    // Runs on the finished object, so an override in a derived class that builds itself the same
    // way is reached.
    sprite->initSprite();
    sprite->autorelease();
    return sprite;
}

void JXShakeAccelerateSprite::initSprite()
{
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = true;
    m_fLastX = m_fLastY = m_fLastZ = 0;
    m_fThresholdX = m_fThresholdY = m_fThresholdZ = kThreshold;
    m_obTipBase1 = m_obTipBase2 = {};
    m_nBobOffset = 0;
    m_bBobGrowing = true;
}

void JXShakeAccelerateSprite::setTouchEnabled(bool enabled)
{
    // Without this test, enabling twice would register the sprite twice.
    if (enabled == m_bTouchEnabled) return;
    // Only a sprite on the stage is registered; entering the stage registers it by the flag.
    if (isRunning()) {
        auto* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
        if (enabled) dispatcher->addTargetedDelegate(this, kTouchPriority, false);
        else dispatcher->removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
    }
    m_bTouchEnabled = enabled;
}

void JXShakeAccelerateSprite::setAccelerometerEnabled(bool enabled)
{
    if (enabled == m_bAccelerometerEnabled) return;
    // Stored even off the stage, where onEnter() reads it later.
    m_bAccelerometerEnabled = enabled;
    if (!isRunning()) return;
    auto* accelerometer = engine::Director::getInstance()->getAccelerometer();
    // Takes the listener over from whoever had it, which is why giving it up first checks that it
    // is still this sprite's.
    if (enabled) accelerometer->setDelegate(this);
    else if (accelerometer->getDelegate() == this) accelerometer->setDelegate(nullptr);
}

engine::Rect JXShakeAccelerateSprite::getRect() const
{
    return {0, 0, getContentSize().width, getContentSize().height};
}

// The result is in the space of `node`, whichever node that is; the touch handler passes the
// sprite itself, to match getRect().
engine::Vec2 JXShakeAccelerateSprite::getPointInParentNode(engine::Touch* touch, engine::Node* node) const
{
    return node->convertToNodeSpace(engine::Director::getInstance()->convertToGL(touch->getLocationInView()));
}

void JXShakeAccelerateSprite::onEnter()
{
    engine::Sprite::onEnter();
    auto* director = engine::Director::getInstance();
    if (m_bTouchEnabled) director->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
    if (m_bAccelerometerEnabled) director->getAccelerometer()->setDelegate(this);
    scheduleUpdate();
}

void JXShakeAccelerateSprite::onExit()
{
    auto* director = engine::Director::getInstance();
    // Tests the listener and not the flag, because a tap clears the flag without giving the
    // listener up.
    if (director->getAccelerometer()->getDelegate() == this) director->getAccelerometer()->setDelegate(nullptr);
    engine::Sprite::onExit();
    // The flag mirrors the registration made in onEnter() or setTouchEnabled(), so exactly what
    // was added is removed.
    if (m_bTouchEnabled)
        director->getTouchDispatcher()->removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
}

void JXShakeAccelerateSprite::didAccelerate(const engine::Acceleration& acceleration)
{
    if (!m_bAccelerometerEnabled) return;
    // Scaled from g to hundredths of g, the unit of the thresholds: 1.5 g becomes 150.
    m_fLastX = static_cast<float>(acceleration.x * 100);
    m_fLastY = static_cast<float>(acceleration.y * 100);
    m_fLastZ = static_cast<float>(acceleration.z * 100);
}

void JXShakeAccelerateSprite::update(float)
{
    if (!m_bAccelerometerEnabled) return;
    // Absolute values catch a shake in either direction. A device at rest reads about 100 along
    // gravity, below the threshold of 150.
    if (std::fabs(m_fLastX) >= m_fThresholdX || std::fabs(m_fLastY) >= m_fThresholdY ||
        std::fabs(m_fLastZ) >= m_fThresholdZ) {
        if (m_pDelegate) m_pDelegate->startOrResumeShakeOutFlour(this);
    }
}

bool JXShakeAccelerateSprite::ccTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (getRect().containsPoint(getPointInParentNode(touch, this))) {
        // Cleared before the delegate is called, so the delegate sees shake detection off and may
        // switch it on again.
        m_bAccelerometerEnabled = false;
        stopAccelerateTipAction();
        // The four moves add up to zero (15 - 15 - 15 + 15), so the sprite ends where it began.
        // One bounce takes 0.8 s, the two together 1.6 s.
        const auto bounce = [] {
            return engine::Sequence::create({engine::MoveBy::create(0.2f, {0, 15}), engine::MoveBy::create(0.2f, {0, -15}),
                                             engine::MoveBy::create(0.2f, {0, -15}), engine::MoveBy::create(0.2f, {0, 15})});
        };
        runAction(engine::Repeat::create(bounce(), 2));
        if (m_pDelegate) m_pDelegate->startOrResumeShakeOutFlour(this);
    }
    return true; // claimed in every case, never swallowed
}

void JXShakeAccelerateSprite::startAccelerateTipAction()
{
    m_pTipSprite1 = engine::Sprite::create("tool_jt_1.png");
    m_pTipSprite2 = engine::Sprite::create("tool_jt_2.png");
    const engine::Vec2 p = getPosition();
    const engine::Size size = getContentSize();
    // In the parent's space, since the arrows are the sprite's siblings. A 50 × 40 sprite at (100,
    // 200) gets them at (70, 200) and (130, 208). The points are taken once, so the arrows do not
    // follow a sprite that moves later.
    m_obTipBase1 = {p.x - 0.6f * size.width, p.y};
    m_obTipBase2 = {p.x + 0.6f * size.width, p.y + 0.2f * size.height};
    if (engine::Node* parent = getParent()) {
        if (m_pTipSprite1) {
            parent->addChild(m_pTipSprite1, 2);
            m_pTipSprite1->setPosition(m_obTipBase1);
        }
        if (m_pTipSprite2) {
            parent->addChild(m_pTipSprite2, 2);
            m_pTipSprite2->setPosition(m_obTipBase2);
        }
    }
    // Thirty steps down and thirty back, at 0.01 s each, make a bob of about 0.6 s at best.
    m_nBobLimit = 30;
    m_nBobOffset = 0;
    m_bBobGrowing = true;
    schedule(schedule_selector(JXShakeAccelerateSprite::updateTipSpritePosition), 0.01f);
}

void JXShakeAccelerateSprite::stopAccelerateTipAction()
{
    // The arrows are only hidden and stay in the parent's tree. Either pointer is null if no hint
    // was started or its picture did not load.
    unschedule(schedule_selector(JXShakeAccelerateSprite::updateTipSpritePosition));
    if (m_pTipSprite1) m_pTipSprite1->setVisible(false);
    if (m_pTipSprite2) m_pTipSprite2->setVisible(false);
}

void JXShakeAccelerateSprite::updateTipSpritePosition(float)
{
    m_nBobOffset += m_bBobGrowing ? 1 : -1;
    // The direction turns at the ends, so the offset runs 0, 1, ... 30, 29, ... 0 and the arrows
    // move between their base and 30 units below it.
    if (m_nBobOffset >= m_nBobLimit) m_bBobGrowing = false;
    else if (m_nBobOffset <= 0) m_bBobGrowing = true;
    const engine::Vec2 down(0, static_cast<float>(m_nBobOffset));
    if (m_pTipSprite1) m_pTipSprite1->setPosition(m_obTipBase1 - down);
    if (m_pTipSprite2) m_pTipSprite2->setPosition(m_obTipBase2 - down);
}
