// Moves the target by an offset (design units) over a duration (seconds).
#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Relative: whatever else moves the target meanwhile (another MoveBy, a drag) adds to this
// action's offset instead of being overwritten, so two MoveBy in a Spawn combine.
class MoveBy : public TimedAction {
public:
    // Autoreleased.
    static MoveBy* create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    MoveBy(float duration, const Vec2& delta) : TimedAction(duration), m_delta(delta) {}

private:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous; // where this action last put the target
};

} // namespace engine
