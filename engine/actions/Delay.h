// Does nothing for a duration (seconds): the pause between the steps of a sequence.
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class Delay : public TimedAction {
public:
    explicit Delay(float duration) : TimedAction(duration) {}

    void update(float) override {}
    Delay* clone() const override;
};

} // namespace engine
