/*
 * Binds an action to its node and unbinds it; stop() leaves m_originalTarget set.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    ++m_runId;
    m_target = target;
    m_originalTarget = target;
}

void Action::stop()
{
    ++m_runId;
    m_target = nullptr;
}

} // namespace engine
