/*
 * Copies a fade to 0 from its duration, its only parameter.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::clone() const { return make<FadeOut>(getDuration()); }

} // namespace engine
