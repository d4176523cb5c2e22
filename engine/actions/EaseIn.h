// Starts slowly and speeds up: eased time t^rate.
#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

class EaseIn : public EaseAction {
public:
    // Refuses a null action.
    bool init(TimedAction* action, float rate);
    EaseIn* clone() const override;

    float getRate() const { return m_rate; }

private:
    float m_rate = 1;
};

} // namespace engine
