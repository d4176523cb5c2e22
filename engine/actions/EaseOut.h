// Starts fast and slows down: eased time t^(1/rate).
#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

class EaseOut : public EaseAction {
public:
    // Refuses a null action.
    bool init(TimedAction* action, float rate);
    EaseOut* clone() const override;

    float getRate() const { return m_rate; }

private:
    float m_rate = 1;
};

} // namespace engine
