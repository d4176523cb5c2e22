#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_done = false;
}

void InstantAction::step(float)
{
    if (m_done) return;
    // Set first: the work may stop this action (a callback removing the node, for one).
    m_done = true;
    update(1);
}

} // namespace engine
