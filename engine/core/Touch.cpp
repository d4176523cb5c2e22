/*
 * Converts the stored view points through the director on each request, so a location follows its
 * current design space.
 */
#include "engine/core/Touch.h"

#include "engine/core/Director.h"

namespace engine {

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(m_point); }
Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(m_previous); }
Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(m_start); }

} // namespace engine
