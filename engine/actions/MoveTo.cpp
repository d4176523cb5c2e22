/*
 * Interpolates between the position read at start and a fixed end, overwriting other moves made
 * meanwhile.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t)
{
    // Setting m_end itself at the end avoids the rounding error of the sum.
    m_target->setPosition(t >= 1 ? m_end : m_start + (m_end - m_start) * t);
}

MoveTo* MoveTo::clone() const { return create(getDuration(), m_end); }

} // namespace engine
