// Turns the target by an angle (degrees, positive clockwise) over a duration (seconds).
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class RotateBy : public TimedAction {
public:
    // Autoreleased.
    static RotateBy* create(float duration, float deltaDegrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

private:
    RotateBy(float duration, float delta) : TimedAction(duration), m_delta(delta) {}

    float m_delta;
    float m_start = 0;
};

} // namespace engine
