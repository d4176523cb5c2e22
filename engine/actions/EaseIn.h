// Starts slowly and speeds up: eased time t^rate.
#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

class EaseIn : public EaseAction {
public:
    // Autoreleased; null if `action` is null.
    static EaseIn* create(TimedAction* action, float rate);
    EaseIn* clone() const override;

    float getRate() const { return m_rate; }

private:
    EaseIn(TimedAction* action, float rate);

    float m_rate;
};

} // namespace engine
