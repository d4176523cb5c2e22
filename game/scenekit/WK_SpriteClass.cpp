// A wandering, breathing sprite.
#include "game/scenekit/WK_SpriteClass.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>

namespace {
constexpr float kBreathInterval = 0.1f;
constexpr float kShrink = 0.99f, kGrow = 1.01f;
// Turning points of the breathing; a step may overshoot either one slightly.
constexpr float kLargest = 1.0f, kSmallest = 0.8f;
} // namespace

WK_SpriteClass* WK_SpriteClass::initSprite(const char* file)
{
    auto* sprite = new WK_SpriteClass();
    // A cached sprite frame of this name wins over a picture file.
    const bool framed = file && engine::SpriteFrameCache::getInstance()->findSpriteFrame(file);
    if (!file || !(framed ? sprite->initWithSpriteFrameName(file) : sprite->initWithFile(file))) {
        delete sprite;
        return nullptr;
    }
    sprite->m_bGrowing = false;
    sprite->autorelease();
    return sprite;
}

void WK_SpriteClass::onEnter()
{
    engine::Sprite::onEnter();
    setRotation(float(std::rand() % 360));
    // Entering the stage again must not leave an earlier wander chain running beside the new one.
    stopActionByTag(kWanderActionTag);
    setSpriteAnimation();
    schedule(schedule_selector(WK_SpriteClass::scaleSprite), kBreathInterval);
}

void WK_SpriteClass::setSpriteAnimation()
{
    // Gives 1.0 to 1.4 seconds; each offset below runs from −25 to 24.
    const float duration = float(std::rand() % 5 + 10) / 10;
    float dx = float(std::rand() % 50 - 25);
    float dy = float(std::rand() % 50 - 25);
    if (const engine::Node* parent = getParent()) {
        const engine::Size size = parent->getContentSize();
        const engine::Rect inside{0, 0, size.width, size.height};
        // A step that would leave the parent's area becomes a wait in place, and the next one
        // draws new offsets.
        if (!inside.containsPoint(getPosition() + engine::Vec2(dx, dy))) dx = dy = 0;
    }
    engine::Action* step = engine::Sequence::create(
        engine::MoveBy::create(duration, engine::Vec2(dx, dy)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_SpriteClass::nextStep)), nullptr);
    step->setTag(kWanderActionTag);
    runAction(step);
}

// Each finished step starts the next, so the wandering goes on until the action is stopped.
void WK_SpriteClass::nextStep(engine::Node*) { setSpriteAnimation(); }

void WK_SpriteClass::scaleSprite(float)
{
    const float s = getScale();
    if (s > kLargest) {
        m_bGrowing = false;
        setScale(s * kShrink);
    } else if (s < kSmallest) {
        m_bGrowing = true;
        setScale(s * kGrow);
    } else {
        // Between the limits the last direction holds. From 1.0, 23 shrinking ticks reach about
        // 0.794; the next tick turns to growth, which lasts until the scale passes 1.0.
        setScale(s * (m_bGrowing ? kGrow : kShrink));
    }
}
