/*
 * Adds a hopping offset to a start point that shifts with whatever else moves the target between
 * updates.
 */
#include "engine/actions/JumpBy.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps)
{
    auto* action = new JumpBy(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

void JumpBy::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

Vec2 JumpBy::offsetAt(float t) const
{
    // Each hop is a parabola 4h·f·(1−f) over its own fraction f; it is 0 where hops meet.
    const float hop = std::fmod(t * float(m_jumps), 1.f);
    // With height 40 and 2 jumps, t = 0.25 is halfway through the first hop, so y is 40.
    const float y = t >= 1 ? 0 : m_height * 4 * hop * (1 - hop);
    return Vec2(m_delta.x * t, m_delta.y * t + y);
}

void JumpBy::update(float t)
{
    // Any distance from where the last update left the target came from elsewhere, so the start
    // takes it over.
    m_start += m_target->getPosition() - m_previous;
    m_previous = m_start + offsetAt(t);
    m_target->setPosition(m_previous);
}

JumpBy* JumpBy::clone() const { return create(getDuration(), m_delta, m_height, m_jumps); }

} // namespace engine
