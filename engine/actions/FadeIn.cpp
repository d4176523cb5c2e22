/*
 * Creates and copies a fade that needs just a duration, its end opacity being fixed.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration)
{
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

} // namespace engine
