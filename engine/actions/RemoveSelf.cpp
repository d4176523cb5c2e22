/*
 * Detaches the target in one update.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* action = new RemoveSelf(cleanup);
    action->autorelease();
    return action;
}

// Has to stay the last use of m_target here, as the node may be gone once the call returns.
void RemoveSelf::update(float) { m_target->removeFromParentAndCleanup(m_cleanup); }

RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }

} // namespace engine
