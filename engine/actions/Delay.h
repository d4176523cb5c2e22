// Does nothing for a duration (seconds): the pause between the steps of a sequence.
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class Delay : public TimedAction {
public:
    // Autoreleased.
    static Delay* create(float duration);

    void update(float) override {}
    Delay* clone() const override;

private:
    explicit Delay(float duration) : TimedAction(duration) {}
};

} // namespace engine
