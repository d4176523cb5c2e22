// An action that does its work at once, on its first step (or when a sequence reaches it).
#pragma once

#include "engine/actions/FiniteAction.h"

namespace engine {

class InstantAction : public FiniteAction {
public:
    void startWithTarget(Node* target) override;
    // Calls update(1) once.
    void step(float dt) override;
    bool isDone() const override { return m_done; }

    InstantAction* clone() const override = 0;

protected:
    InstantAction() : FiniteAction(0) {}

private:
    bool m_done = false;
};

} // namespace engine
