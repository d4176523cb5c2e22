/*
 * Moves by an offset from a start point that absorbs outside moves.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t)
{
    // If the last update left x at 5 and it is now 8, the start shifts by 3 and the move goes on
    // from there.
    m_start += m_target->getPosition() - m_previous;
    m_previous = m_start + m_delta * t;
    m_target->setPosition(m_previous);
}

MoveBy* MoveBy::clone() const { return create(getDuration(), m_delta); }

} // namespace engine
