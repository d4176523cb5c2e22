// An action that does its work at once, on its first step (or when a sequence reaches it).
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Calls update(1) once.
    void step(float dt) override;
    bool isDone() const override { return m_done; }

    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() : FiniteTimeAction(0) {}

private:
    bool m_done = false;
};

} // namespace engine
