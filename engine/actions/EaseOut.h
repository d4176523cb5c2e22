// Starts fast and slows down: eased time t^(1/rate).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseOut : public ActionEase {
public:
    // Autoreleased; null if `action` is null.
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

    float getRate() const { return m_rate; }

private:
    EaseOut(ActionInterval* action, float rate);

    float m_rate;
};

} // namespace engine
