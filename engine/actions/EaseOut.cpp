/*
 * Bends a timed action's progress by a root curve: at rate 2, t = 0.25 becomes 0.5.
 */
#include "engine/actions/EaseOut.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    if (!action) return nullptr;
    auto* ease = new EaseOut(action, rate);
    ease->autorelease();
    return ease;
}

EaseOut::EaseOut(ActionInterval* action, float rate)
    : ActionEase(action, [rate](float t) { return easing::out(t, rate); }), m_rate(rate)
{
}

// The wrapped action is cloned too, so the two eases share no run state.
EaseOut* EaseOut::clone() const { return create(m_inner->clone(), m_rate); }

} // namespace engine
