/*
 * Converts the stored view points to GL coordinates afresh on each call; no converted point is
 * kept in the touch.
 */
#include "engine/core/Touch.h"

#include "engine/core/SceneRunner.h"

namespace engine {

Vec2 Touch::getLocation() const { return SceneRunner::instance()->convertToGL(m_point); }
Vec2 Touch::getPreviousLocation() const { return SceneRunner::instance()->convertToGL(m_previous); }
Vec2 Touch::getStartLocation() const { return SceneRunner::instance()->convertToGL(m_start); }

} // namespace engine
