/*
 * Sets a stored position in one update, whatever t is, so running it again gives the same result.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position)
{
    auto* action = new Place(position);
    action->autorelease();
    return action;
}

void Place::update(float) { m_target->setPosition(m_position); }

Place* Place::clone() const { return create(m_position); }

} // namespace engine
