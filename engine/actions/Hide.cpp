/*
 * Switches the target's visibility off whatever t is, and holds no state for a clone to copy.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create()
{
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) { m_target->setVisible(false); }

Hide* Hide::clone() const { return create(); }

} // namespace engine
