/*
 * Reuses the JumpBy arc but sets positions outright, overwriting other moves.
 */
#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine {

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // The base call must come first, as it reads m_start.
    m_delta = m_end - m_start;
}

void JumpTo::update(float t) { m_target->setPosition(t >= 1 ? m_end : m_start + offsetAt(t)); }

JumpTo* JumpTo::clone() const { return make<JumpTo>(getDuration(), m_end, m_height, m_jumps); }

} // namespace engine
