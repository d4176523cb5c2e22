// A timed action: owns duration and elapsed time and turns frame time into update(t).
#pragma once

#include "engine/actions/FiniteAction.h"

namespace engine {

class TimedAction : public FiniteAction {
public:
    // Resets the elapsed time; subclasses read their start values here (call the base first).
    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time and calls update(elapsed / duration), clamped to exactly 1 on
    // the step that reaches the end. A 0 s action finishes on its first step.
    void step(float dt) override;
    bool isDone() const override { return m_done; }

    // Seconds since the start; may pass the duration by the last step's overshoot, which a
    // repeating parent carries into the next cycle.
    float getElapsed() const { return m_elapsed; }

    TimedAction* clone() const override = 0;

protected:
    explicit TimedAction(float duration) : FiniteAction(duration) {}

private:
    float m_elapsed = 0;
    bool m_done = false;
};

} // namespace engine
