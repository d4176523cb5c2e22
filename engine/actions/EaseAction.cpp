#include "engine/actions/EaseAction.h"

#include <utility>

namespace engine {

bool EaseAction::init(TimedAction* action, EasingFunction easing)
{
    if (!action) return false;
    m_duration = action->getDuration();
    m_easing = std::move(easing);
    assignRetained(m_inner, action);
    return true;
}

EaseAction::~EaseAction()
{
    if (m_inner) m_inner->release();
}

void EaseAction::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseAction::update(float t) { m_inner->update(t >= 1 ? 1 : m_easing(t)); }

void EaseAction::stop()
{
    if (m_inner->getTarget()) m_inner->stop();
    TimedAction::stop();
}

EaseAction* EaseAction::clone() const { return make<EaseAction>(m_inner->clone(), m_easing); }

} // namespace engine
