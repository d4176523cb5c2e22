/*
 * Detaches the target in one instant step, handing the stored cleanup flag to the node.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

void RemoveSelf::update(float) { m_target->removeFromParentAndCleanup(m_cleanup); }

RemoveSelf* RemoveSelf::clone() const { return make<RemoveSelf>(m_cleanup); }

} // namespace engine
