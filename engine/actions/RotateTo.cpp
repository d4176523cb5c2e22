/*
 * Picks the shorter turn at start, then interpolates along it.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_start = target->getRotation();
    float delta = std::fmod(m_end - m_start, 360.f); // (-360, 360)
    // From 350 to 10 the remainder is -340, which the next line makes 20.
    if (delta > 180) delta -= 360;
    // Exactly -180 becomes 180, so a half turn goes clockwise.
    if (delta <= -180) delta += 360;
    m_delta = delta;
}

void RotateTo::update(float t) { m_target->setRotation(t >= 1 ? m_end : m_start + m_delta * t); }

RotateTo* RotateTo::clone() const { return create(getDuration(), m_end); }

} // namespace engine
