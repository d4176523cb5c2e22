/*
 * Starts and stops an inner action together with itself and drives it through update with eased
 * time.
 */
#include "engine/actions/EaseAction.h"

#include <utility>

namespace engine {

EaseAction* EaseAction::create(TimedAction* action, EasingFunction easing)
{
    if (!action) return nullptr;
    auto* ease = new EaseAction(action, std::move(easing));
    ease->autorelease();
    return ease;
}

EaseAction::EaseAction(TimedAction* action, EasingFunction easing)
    : TimedAction(action->getDuration()), m_inner(action), m_easing(std::move(easing))
{
    m_inner->retain();
}

EaseAction::~EaseAction() { m_inner->release(); }

void EaseAction::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_inner->startWithTarget(target);
}

// From t = 1 on the curve is skipped, so its rounding cannot keep the inner action from ending on
// exactly 1.
void EaseAction::update(float t) { m_inner->update(t >= 1 ? 1 : m_easing(t)); }

void EaseAction::stop()
{
    // Without a target the inner action is not running, so there is nothing to stop.
    if (m_inner->getTarget()) m_inner->stop();
    TimedAction::stop();
}

EaseAction* EaseAction::clone() const { return create(m_inner->clone(), m_easing); }

} // namespace engine
