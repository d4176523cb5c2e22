/*
 * Sets the target visible on an update, whatever progress it is given.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create()
{
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) { m_target->setVisible(true); }

Show* Show::clone() const { return create(); }

} // namespace engine
