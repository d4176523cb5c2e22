// Starts fast and slows down: eased time t^(1/rate).
#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

class EaseOut : public EaseAction {
public:
    // Autoreleased; null if `action` is null.
    static EaseOut* create(TimedAction* action, float rate);
    EaseOut* clone() const override;

    float getRate() const { return m_rate; }

private:
    EaseOut(TimedAction* action, float rate);

    float m_rate;
};

} // namespace engine
