/*
 * Sets the angle as the start value plus a share of the offset, so other rotation made meanwhile
 * is overwritten.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees)
{
    auto* action = new RotateBy(duration, deltaDegrees);
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_start = target->getRotation();
}

// m_delta is not reduced: 720 passes through two full turns.
void RotateBy::update(float t) { m_target->setRotation(m_start + m_delta * t); }

RotateBy* RotateBy::clone() const { return create(getDuration(), m_delta); }

} // namespace engine
