// Starts slowly and speeds up: eased time t^rate.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
public:
    // Autoreleased; null if `action` is null.
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;

    float getRate() const { return m_rate; }

private:
    EaseIn(ActionInterval* action, float rate);

    float m_rate;
};

} // namespace engine
