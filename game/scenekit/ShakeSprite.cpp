#include "game/scenekit/ShakeSprite.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

#include <cmath>
#include <vector>

namespace clinic::kit {

namespace {

// The bounce a tap starts: four moves of 0.2 s, twice.
struct BounceStep {
    float dy;
};
constexpr BounceStep kBounce[] = {{15}, {-15}, {-15}, {15}};
constexpr float kBounceStepSeconds = 0.2f;
constexpr unsigned kBounceTimes = 2;

// Arrow places, as fractions of the shake sprite's content size from its position.
constexpr engine::Vec2 kTip1Offset{-0.6f, 0};
constexpr engine::Vec2 kTip2Offset{0.6f, 0.2f};

engine::Accelerometer* accelerometer() { return engine::Director::getInstance()->getAccelerometer(); }
engine::TouchDispatcher* touchDispatcher() { return engine::Director::getInstance()->getTouchDispatcher(); }

} // namespace

ShakeSprite* ShakeSprite::spriteWithFileName(const char* file)
{
    auto* sprite = new ShakeSprite();
    if (!file || !sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->initSprite();
    sprite->autorelease();
    return sprite;
}

ShakeSprite::~ShakeSprite()
{
    if (accelerometer()->getDelegate() == this) accelerometer()->setDelegate(nullptr);
}

void ShakeSprite::initSprite()
{
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = true;
    m_fLastX = m_fLastY = m_fLastZ = 0;
    m_fThresholdX = m_fThresholdY = m_fThresholdZ = kThreshold;
    m_obTipBase1 = m_obTipBase2 = {};
    m_nBobOffset = 0;
    m_nBobLimit = kBobLimit;
    m_bBobGrowing = true;
}

void ShakeSprite::setTouchEnabled(bool enabled)
{
    if (enabled == m_bTouchEnabled) return;
    // Only a sprite on the stage is registered; entering the stage registers it by the flag.
    if (isRunning()) {
        if (enabled) touchDispatcher()->addTouchHandler(this, kTouchPriority, false);
        else touchDispatcher()->removeDelegate(static_cast<engine::TouchHandler*>(this));
    }
    m_bTouchEnabled = enabled;
}

void ShakeSprite::setAccelerometerEnabled(bool enabled)
{
    if (enabled == m_bAccelerometerEnabled) return;
    m_bAccelerometerEnabled = enabled;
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
    return node->convertToNodeSpace(engine::Director::getInstance()->convertToGL(touch->getLocationInView()));
}

void ShakeSprite::onEnter()
{
    engine::Sprite::onEnter();
    if (m_bTouchEnabled) touchDispatcher()->addTouchHandler(this, kTouchPriority, false);
    if (m_bAccelerometerEnabled) accelerometer()->setDelegate(this);
    scheduleUpdate();
}

void ShakeSprite::onExit()
{
    // Another object may have taken the listener since; leave it alone then.
    if (accelerometer()->getDelegate() == this) accelerometer()->setDelegate(nullptr);
    engine::Sprite::onExit();
    if (m_bTouchEnabled) touchDispatcher()->removeDelegate(static_cast<engine::TouchHandler*>(this));
}

void ShakeSprite::didAccelerate(const engine::Acceleration& acceleration)
{
    if (!m_bAccelerometerEnabled) return;
    m_fLastX = static_cast<float>(acceleration.x * 100);
    m_fLastY = static_cast<float>(acceleration.y * 100);
    m_fLastZ = static_cast<float>(acceleration.z * 100);
}

void ShakeSprite::update(float)
{
    if (!m_bAccelerometerEnabled) return;
    if (std::fabs(m_fLastX) >= m_fThresholdX || std::fabs(m_fLastY) >= m_fThresholdY ||
        std::fabs(m_fLastZ) >= m_fThresholdZ) {
        if (m_pDelegate) m_pDelegate->startOrResumeShakeOutFlour(this);
    }
}

bool ShakeSprite::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (getRect().containsPoint(getPointInParentNode(touch, this))) {
        m_bAccelerometerEnabled = false;
        stopAccelerateTipAction();
        std::vector<engine::FiniteAction*> moves;
        for (const BounceStep& step : kBounce)
            moves.push_back(engine::MoveBy::create(kBounceStepSeconds, {0, step.dy}));
        runAction(engine::Repeat::create(engine::Sequence::create(moves), kBounceTimes));
        if (m_pDelegate) m_pDelegate->startOrResumeShakeOutFlour(this);
    }
    return true; // claimed in every case, never swallowed
}

void ShakeSprite::removeTipSprites()
{
    for (engine::RefPtr<engine::Sprite>* tip : {&m_pTipSprite1, &m_pTipSprite2}) {
        if (*tip && (*tip)->getParent()) (*tip)->removeFromParentAndCleanup(true);
        tip->reset();
    }
}

void ShakeSprite::startAccelerateTipAction()
{
    removeTipSprites();
    const engine::Vec2 p = getPosition();
    const engine::Size size = getContentSize();
    m_obTipBase1 = {p.x + kTip1Offset.x * size.width, p.y + kTip1Offset.y * size.height};
    m_obTipBase2 = {p.x + kTip2Offset.x * size.width, p.y + kTip2Offset.y * size.height};
    if (engine::Node* parent = getParent()) {
        const struct {
            engine::RefPtr<engine::Sprite>* member;
            const char* file;
            engine::Vec2 base;
        } tips[] = {{&m_pTipSprite1, "tool_jt_1.png", m_obTipBase1}, {&m_pTipSprite2, "tool_jt_2.png", m_obTipBase2}};
        for (const auto& tip : tips) {
            engine::Sprite* arrow = engine::Sprite::create(tip.file);
            if (!arrow) continue;
            parent->addChild(arrow, 2);
            arrow->setPosition(tip.base);
            tip.member->reset(arrow);
        }
    }
    m_nBobLimit = kBobLimit;
    m_nBobOffset = 0;
    m_bBobGrowing = true;
    schedule(schedule_selector(ShakeSprite::updateTipSpritePosition), kBobInterval);
}

void ShakeSprite::stopAccelerateTipAction()
{
    unschedule(schedule_selector(ShakeSprite::updateTipSpritePosition));
    if (m_pTipSprite1) m_pTipSprite1->setVisible(false);
    if (m_pTipSprite2) m_pTipSprite2->setVisible(false);
}

void ShakeSprite::updateTipSpritePosition(float)
{
    m_nBobOffset += m_bBobGrowing ? 1 : -1;
    if (m_nBobOffset >= m_nBobLimit) m_bBobGrowing = false;
    else if (m_nBobOffset <= 0) m_bBobGrowing = true;
    const engine::Vec2 down(0, static_cast<float>(m_nBobOffset));
    if (m_pTipSprite1) m_pTipSprite1->setPosition(m_obTipBase1 - down);
    if (m_pTipSprite2) m_pTipSprite2->setPosition(m_obTipBase2 - down);
}

} // namespace clinic::kit
