/*
 * Turns factors into an absolute end scale at start, then runs as a ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

// Copies the factors because m_endX and m_endY hold absolute scales once started.
ScaleBy* ScaleBy::clone() const { return make<ScaleBy>(getDuration(), m_factorX, m_factorY); }

} // namespace engine
