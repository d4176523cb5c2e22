/*
 * Clears the target's visible flag in one instant step.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

void Hide::update(float) { m_target->setVisible(false); }

Hide* Hide::clone() const { return make<Hide>(); }

} // namespace engine
