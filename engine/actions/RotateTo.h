// Turns the target to an angle (degrees, positive clockwise) over a duration (seconds), the
// short way round: from 350 to 10 it turns 20 degrees clockwise. The last step sets exactly the
// angle asked for (which may differ from the turned-to value by whole turns).
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class RotateTo : public TimedAction {
public:
    // Autoreleased.
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    RotateTo(float duration, float degrees) : TimedAction(duration), m_end(degrees) {}

    float m_end;
    float m_start = 0;
    float m_delta = 0; // in (-180, 180]
};

} // namespace engine
