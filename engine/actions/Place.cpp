/*
 * Sets a stored position in one instant step, without any interpolation.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

void Place::update(float) { m_target->setPosition(m_position); }

Place* Place::clone() const { return make<Place>(m_position); }

} // namespace engine
