// Does nothing for a duration (seconds): the pause between the steps of a sequence.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    // Autoreleased.
    static DelayTime* create(float duration);

    void update(float) override {}
    DelayTime* clone() const override;

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace engine
