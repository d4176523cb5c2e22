/*
 * Sets the target's visible flag in one instant step.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

void Show::update(float) { m_target->setVisible(true); }

Show* Show::clone() const { return make<Show>(); }

} // namespace engine
