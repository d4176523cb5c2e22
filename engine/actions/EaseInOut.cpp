#include "engine/actions/EaseInOut.h"

namespace engine {

bool EaseInOut::init(TimedAction* action, float rate)
{
    m_rate = rate;
    return EaseAction::init(action, [rate](float t) { return easing::inOut(t, rate); });
}

EaseInOut* EaseInOut::clone() const { return make<EaseInOut>(m_inner->clone(), m_rate); }

} // namespace engine
