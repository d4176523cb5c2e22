#include "engine/actions/EaseIn.h"

namespace engine {

bool EaseIn::init(TimedAction* action, float rate)
{
    m_rate = rate;
    return EaseAction::init(action, [rate](float t) { return easing::in(t, rate); });
}

EaseIn* EaseIn::clone() const { return make<EaseIn>(m_inner->clone(), m_rate); }

} // namespace engine
