// Runs an action a number of times in a row, restarting it (not a copy) for each round, so a
// By action adds up: MoveBy (10, 0) repeated 3 times moves 30. Overshoot carries into the next round.
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class Repeat : public TimedAction {
public:
    Repeat() : TimedAction(0) {}
    // Refuses a null action. 0 times does nothing, at once.
    bool init(FiniteAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;

    FiniteAction* getInnerAction() const { return m_inner; }

private:
    FiniteAction* m_inner = nullptr; // strong
    unsigned m_times = 0;
    unsigned m_finished = 0; // rounds completed in this run
};

} // namespace engine
