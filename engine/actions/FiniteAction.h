// An action of known length (instants are 0 s long). Composites (sequence, spawn, repeat, ease)
// drive their children through update(t) rather than step(dt), so they can split their own time.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class FiniteAction : public Action {
public:
    // Seconds; never negative.
    float getDuration() const { return m_duration; }

    // Puts the target in its state at fraction t of the run, t in [0, 1]. Called after
    // startWithTarget, with t not decreasing, and with exactly 1 once when the run ends.
    virtual void update(float t) = 0;

    FiniteAction* clone() const override = 0;

protected:
    explicit FiniteAction(float duration) : m_duration(duration > 0 ? duration : 0) {}

    float m_duration;
};

} // namespace engine
