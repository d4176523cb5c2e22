// Moves the target by an offset (design units) in `jumps` parabolic hops of `height` over a
// duration (seconds). A negative height dips below the line instead of rising above it.
#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Relative like MoveBy: other moves of the target meanwhile add to the jump.
class JumpBy : public TimedAction {
public:
    // Autoreleased.
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;

protected:
    JumpBy(float duration, const Vec2& delta, float height, unsigned jumps)
        : TimedAction(duration), m_delta(delta), m_height(height), m_jumps(jumps)
    {
    }

    // Offset from the start at fraction t: the straight line plus the hop's height.
    Vec2 offsetAt(float t) const;

    Vec2 m_delta;
    float m_height;
    unsigned m_jumps;
    Vec2 m_start;

private:
    Vec2 m_previous; // where this action last put the target
};

} // namespace engine
