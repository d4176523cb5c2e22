// A wandering, breathing sprite.
#include "game/scenekit/WanderingSprite.h"

#include "engine/actions/Call.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>

namespace clinic::kit {

namespace {
constexpr float kBreathInterval = 0.1f;
constexpr float kShrink = 0.99f, kGrow = 1.01f;
// These are turning points, not clamps, so the scale overshoots by up to one step before it turns
// back.
constexpr float kLargest = 1.0f, kSmallest = 0.8f;
} // namespace

bool WanderingSprite::init(const char* file)
{
    // The null test comes first, so a null name never reaches the cache lookup and fails below.
    const bool framed = file && engine::SpriteFrameCache::instance()->findSpriteFrame(file);
    if (!file || !(framed ? engine::Sprite::init(engine::FrameName{file}) : engine::Sprite::init(file))) return false;
    m_growing = false;
    return true;
}

void WanderingSprite::onEnter()
{
    engine::Sprite::onEnter();
    setRotation(float(std::rand() % 360));
    // Each step starts its successor, so a step left from an earlier stay would carry on as a
    // second chain.
    stopActionByTag(kWanderActionTag);
    setSpriteAnimation();
    schedule("breath", [this](float dt) { scaleSprite(dt); }, kBreathInterval);
}

void WanderingSprite::setSpriteAnimation()
{
    // 1.0 to 1.4 s; the offsets below run from -25 to 24.
    const float duration = float(std::rand() % 5 + 10) / 10;
    float dx = float(std::rand() % 50 - 25);
    float dy = float(std::rand() % 50 - 25);
    if (const engine::Node* parent = getParent()) {
        const engine::Size size = parent->getContentSize();
        const engine::Rect inside{0, 0, size.width, size.height};
        // A refused step still runs for its full duration, so the call after it draws new offsets
        // later instead of at once.
        if (!inside.containsPoint(getPosition() + engine::Vec2(dx, dy))) dx = dy = 0;
    }
    engine::Action* step = engine::make<engine::Sequence>(
        engine::make<engine::MoveBy>(duration, engine::Vec2(dx, dy)),
        engine::make<engine::Call>([self = engine::RefPtr(this)] { self->nextStep(self.get()); }));
    step->setTag(kWanderActionTag);
    runAction(step);
}

void WanderingSprite::nextStep(engine::Node*) { setSpriteAnimation(); }

// For example, shrinking at 0.805 gives about 0.797; the next call finds that below 0.8, turns to
// growing and gives about 0.805.
void WanderingSprite::scaleSprite(float)
{
    const float s = getScale();
    if (s > kLargest) {
        m_growing = false;
        setScale(s * kShrink);
    } else if (s < kSmallest) {
        m_growing = true;
        setScale(s * kGrow);
    } else {
        setScale(s * (m_growing ? kGrow : kShrink));
    }
}

} // namespace clinic::kit
