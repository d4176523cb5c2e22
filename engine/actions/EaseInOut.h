// Slow at both ends and fast in the middle.
#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

class EaseInOut : public EaseAction {
public:
    // Refuses a null action.
    bool init(TimedAction* action, float rate);
    EaseInOut* clone() const override;

    float getRate() const { return m_rate; }

private:
    float m_rate = 1;
};

} // namespace engine
