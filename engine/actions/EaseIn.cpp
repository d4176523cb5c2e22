/*
 * Hands the base ease a power curve: rate 2 turns t = 0.5 into 0.25.
 */
#include "engine/actions/EaseIn.h"

namespace engine {

EaseIn* EaseIn::create(TimedAction* action, float rate)
{
    if (!action) return nullptr;
    auto* ease = new EaseIn(action, rate);
    ease->autorelease();
    return ease;
}

EaseIn::EaseIn(TimedAction* action, float rate)
    : EaseAction(action, [rate](float t) { return easing::in(t, rate); }), m_rate(rate)
{
}

// The rate is kept beside the lambda because it cannot be read back out.
EaseIn* EaseIn::clone() const { return create(m_inner->clone(), m_rate); }

} // namespace engine
