/*
 * Copies a fade to 255 from its duration, its only parameter.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::clone() const { return make<FadeIn>(getDuration()); }

} // namespace engine
