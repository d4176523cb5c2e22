#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

void MoveTo::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t)
{
    m_target->setPosition(t >= 1 ? m_end : m_start + (m_end - m_start) * t);
}

MoveTo* MoveTo::clone() const { return make<MoveTo>(getDuration(), m_end); }

} // namespace engine
