// Moves the target to a position (design units, parent's space) over a duration (seconds).
#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Absolute: each step sets the position on the line from the start to the end, and the last
// step sets exactly the end.
class MoveTo : public TimedAction {
public:
    // Autoreleased.
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    MoveTo(float duration, const Vec2& position) : TimedAction(duration), m_end(position) {}

private:
    Vec2 m_end;
    Vec2 m_start;
};

} // namespace engine
