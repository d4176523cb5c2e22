/*
 * Inverts the visible flag as found when the step runs, so running it twice restores it.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

void ToggleVisibility::update(float) { m_target->setVisible(!m_target->isVisible()); }

ToggleVisibility* ToggleVisibility::clone() const { return make<ToggleVisibility>(); }

} // namespace engine
