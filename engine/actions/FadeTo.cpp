/*
 * Interpolates opacity from the value read at start, then sets the end value itself once t reaches
 * 1.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (t >= 1) {
        m_target->setOpacity(m_end);
        return;
    }
    // From 200 to 100, t = 0.25 gives 175; the clamp below keeps an out-of-range result from
    // wrapping in uint8_t.
    const float value = m_start + (float(m_end) - float(m_start)) * t;
    m_target->setOpacity(uint8_t(std::lround(std::fmin(255.f, std::fmax(0.f, value)))));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), m_end); }

} // namespace engine
