#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

void RotateBy::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) { m_target->setRotation(m_start + m_delta * t); }

RotateBy* RotateBy::clone() const { return make<RotateBy>(getDuration(), m_delta); }

} // namespace engine
