/*
 * Turns factors into an end scale at each start and leaves the interpolation to ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    auto* action = new ScaleBy(duration, factorX, factorY);
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Needs the start scales read by the base call. Runs compound: factor 3 on scale 2 ends at 6,
    // and a second run at 18.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

// Copies the factors because the end scales depend on the target of the last start.
ScaleBy* ScaleBy::clone() const { return create(getDuration(), m_factorX, m_factorY); }

} // namespace engine
