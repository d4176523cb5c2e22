/*
 * Keeps the clock for an inner timed action, which is started, updated and stopped from here but
 * not stepped.
 */
#include "engine/actions/ActionEase.h"

#include <utility>

namespace engine {

ActionEase* ActionEase::create(ActionInterval* action, EasingFunction easing)
{
    if (!action) return nullptr;
    auto* ease = new ActionEase(action, std::move(easing));
    ease->autorelease();
    return ease;
}

ActionEase::ActionEase(ActionInterval* action, EasingFunction easing)
    : ActionInterval(action->getDuration()), m_inner(action), m_easing(std::move(easing))
{
    m_inner->retain();
}

ActionEase::~ActionEase() { m_inner->release(); }

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

// The end bypasses the curve, so rounding in the easing cannot leave the inner action short of its
// final state.
void ActionEase::update(float t) { m_inner->update(t >= 1 ? 1 : m_easing(t)); }

void ActionEase::stop()
{
    // The inner target is null when it never started or has already stopped.
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

ActionEase* ActionEase::clone() const { return create(m_inner->clone(), m_easing); }

} // namespace engine
