/*
 * Accumulates frame time and passes it to update as a fraction.
 */
#include "engine/actions/TimedAction.h"

namespace engine {

void TimedAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_done = false;
}

void TimedAction::step(float dt)
{
    if (m_done) return;
    if (dt > 0) m_elapsed += dt;
    if (m_elapsed >= m_duration) {
        // Set before update, which may restart this action and clear the flag for the new run.
        m_done = true;
        update(1);
    } else {
        // Reached only with a duration above 0.
        update(m_elapsed / m_duration);
    }
}

} // namespace engine
