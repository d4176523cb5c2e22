// Slow at both ends and fast in the middle.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseInOut : public ActionEase {
public:
    // Autoreleased; null if `action` is null.
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;

    float getRate() const { return m_rate; }

private:
    EaseInOut(ActionInterval* action, float rate);

    float m_rate;
};

} // namespace engine
