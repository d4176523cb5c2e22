// Changes the target's opacity (0 transparent to 255 opaque) to a value over a duration (seconds).
#pragma once

#include "engine/actions/TimedAction.h"

#include <cstdint>

namespace engine {

class FadeTo : public TimedAction {
public:
    // Autoreleased.
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    // Rounds to the nearest opacity; exactly the end value on the last step.
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity) : TimedAction(duration), m_end(opacity) {}

private:
    uint8_t m_end;
    uint8_t m_start = 255;
};

} // namespace engine
