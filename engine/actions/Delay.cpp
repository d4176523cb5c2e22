#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::clone() const { return make<Delay>(getDuration()); }

} // namespace engine
