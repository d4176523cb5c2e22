// Runs an action a number of times in a row, restarting it (not a copy) for each round, so a
// By action adds up: MoveBy (10, 0) repeated 3 times moves 30. Overshoot carries into the next round.
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class Repeat : public TimedAction {
public:
    // Autoreleased; null if `action` is null. 0 times does nothing, at once.
    static Repeat* create(FiniteAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;

    FiniteAction* getInnerAction() const { return m_inner; }

private:
    Repeat(FiniteAction* action, unsigned times);

    FiniteAction* m_inner; // strong
    unsigned m_times;
    unsigned m_finished = 0; // rounds completed in this run
};

} // namespace engine
