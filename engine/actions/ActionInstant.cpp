#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float)
{
    if (m_done) return;
    // Set first: the work may stop this action (a callback removing the node, for one).
    m_done = true;
    update(1);
}

} // namespace engine
