/*
 * Creates and copies a fade to transparent; the duration is all a clone needs.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }

} // namespace engine
