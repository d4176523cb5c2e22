/*
 * Hands the base ease a root curve: rate 2 turns t = 0.25 into 0.5.
 */
#include "engine/actions/EaseOut.h"

namespace engine {

EaseOut* EaseOut::create(TimedAction* action, float rate)
{
    // Checked before construction, because the base constructor reads the action's duration.
    if (!action) return nullptr;
    auto* ease = new EaseOut(action, rate);
    ease->autorelease();
    return ease;
}

EaseOut::EaseOut(TimedAction* action, float rate)
    : EaseAction(action, [rate](float t) { return easing::out(t, rate); }), m_rate(rate)
{
}

EaseOut* EaseOut::clone() const { return create(m_inner->clone(), m_rate); }

} // namespace engine
