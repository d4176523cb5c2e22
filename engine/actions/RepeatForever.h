// Runs a timed action again and again until stopped, restarting it (not a copy) each round.
// The time a round overshoots its end carries into the next, so the loop keeps its pace; a round
// of 0 s runs once per frame.
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class RepeatForever : public Action {
public:
    // Autoreleased; null if `action` is null.
    static RepeatForever* create(TimedAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;

    TimedAction* getInnerAction() const { return m_inner; }

private:
    explicit RepeatForever(TimedAction* action);

    TimedAction* m_inner; // strong
};

} // namespace engine
