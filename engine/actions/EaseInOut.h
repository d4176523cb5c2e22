// Slow at both ends and fast in the middle.
#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

class EaseInOut : public EaseAction {
public:
    // Autoreleased; null if `action` is null.
    static EaseInOut* create(TimedAction* action, float rate);
    EaseInOut* clone() const override;

    float getRate() const { return m_rate; }

private:
    EaseInOut(TimedAction* action, float rate);

    float m_rate;
};

} // namespace engine
