/*
 * Bends a timed action's progress by a power curve: at rate 2, t = 0.5 becomes 0.25.
 */
#include "engine/actions/EaseIn.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    if (!action) return nullptr;
    auto* ease = new EaseIn(action, rate);
    ease->autorelease();
    return ease;
}

EaseIn::EaseIn(ActionInterval* action, float rate)
    : ActionEase(action, [rate](float t) { return easing::in(t, rate); }), m_rate(rate)
{
}

// The wrapped action is cloned too, so the two eases share no run state.
EaseIn* EaseIn::clone() const { return create(m_inner->clone(), m_rate); }

} // namespace engine
