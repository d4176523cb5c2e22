/*
 * Makes autoreleased waits; a clone takes over the duration, not the progress.
 */
#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::create(float duration)
{
    auto* action = new Delay(duration);
    action->autorelease();
    return action;
}

Delay* Delay::clone() const { return create(getDuration()); }

} // namespace engine
