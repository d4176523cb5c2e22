#include "engine/actions/EaseOut.h"

namespace engine {

bool EaseOut::init(TimedAction* action, float rate)
{
    m_rate = rate;
    return EaseAction::init(action, [rate](float t) { return easing::out(t, rate); });
}

EaseOut* EaseOut::clone() const { return make<EaseOut>(m_inner->clone(), m_rate); }

} // namespace engine
