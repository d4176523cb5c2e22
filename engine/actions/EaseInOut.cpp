/*
 * Binds the rate into the curve; the base ease does the running.
 */
#include "engine/actions/EaseInOut.h"

namespace engine {

EaseInOut* EaseInOut::create(TimedAction* action, float rate)
{
    if (!action) return nullptr;
    auto* ease = new EaseInOut(action, rate);
    ease->autorelease();
    return ease;
}

EaseInOut::EaseInOut(TimedAction* action, float rate)
    : EaseAction(action, [rate](float t) { return easing::inOut(t, rate); }), m_rate(rate)
{
}

// The inner action is cloned too, since two eases sharing one would both drive it.
EaseInOut* EaseInOut::clone() const { return create(m_inner->clone(), m_rate); }

} // namespace engine
